/*
 * Makes a bill's PDFs and hands them to sharing or to the print service without blocking the page.
 * Every job passes through start(), which refuses a second job while busy_ is set. The document is
 * then laid out on the calling thread and rendered on a worker by renderInBackground. Last,
 * finish() clears busy_, sends the progress callback an empty text and shows any message. Print
 * jobs share an ErrorSlot between the render callback and the print outcome, so a render failure's
 * reason replaces the print service's own text.
 */
#include "ui/screens/bill_documents.h"

#include <QFuture>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "core/i18n/i18n.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "documents/document_fonts.h"
#include "documents/document_names.h"
#include "documents/invoice_pdf.h"
#include "documents/receipt_pdf.h"
#include "platform/futures.h"
#include "platform/saved_files.h"
#include "ui/frame/notice.h"
#include "ui/frame/services.h"
#include "ui/printing/print_service.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The PDF of a laid-out document, rendered on a worker thread.
QFuture<pdf::PdfResult> renderInBackground(std::optional<pdf::Document> document) {
  // A missing document becomes an already finished failed result, so callers handle it like any
  // render failure.
  if (!document) return QtFuture::makeReadyFuture(pdf::PdfResult::failure(t("Bill not found")));
  // Fonts are registered on this thread before any worker draws with them.
  pdf::documentFonts();
  // The laid-out document is moved into the lambda, so the worker draws from its own object and
  // not from the caller's.
  return QtConcurrent::run([document = std::move(*document)] { return pdf::renderPdf(document); });
}

// The bytes for the print service: a failed render cancels the future (the service then gives
// its own message) and leaves the reason in `error`, which the page shows instead.
QFuture<QByteArray> bytesOrCancelled(QFuture<pdf::PdfResult> rendering, QObject* context,
                                     const std::shared_ptr<QString>& error) {
  // The answer is given only on success; on failure the reason goes into `error` instead of the
  // bytes.
  Answer<QByteArray> answer;
  // The continuation runs in the context object's thread, where the page's state may be touched.
  rendering.then(context, [answer, error](const pdf::PdfResult& result) {
    if (result.ok())
      answer.give(QByteArray::fromStdString(result.bytes));
    else
      *error = qs(result.error);
  });
  return answer.future();
}

}  // namespace

BillDocuments::BillDocuments(Services& services, QWidget* page)
    : QObject(page), services_(services), page_(page) {}

// Returns false and changes nothing while a job runs, so a second tap is ignored rather than
// queued.
bool BillDocuments::start(const QString& doing) {
  if (busy_) return false;
  busy_ = true;
  if (onProgress_) onProgress_(doing);
  return true;
}

void BillDocuments::finish(const QString& message) {
  busy_ = false;
  if (onProgress_) onProgress_(QString());
  // An empty message ends the job quietly, as when a print outcome carries no text.
  if (!message.isEmpty()) showNotice(page_, message);
}

void BillDocuments::share(const Rec& bill) {
  if (!start(tq("Making the PDF…"))) return;
  // The file name is taken now from the bill's number, before rendering starts.
  const QString name = qs(invoiceFileName(bill.s(keys::no)));
  renderInBackground(billDocument(services_.ledger(), bill, pdfLabels()))
      .then(this, [this, name](const pdf::PdfResult& result) {
        // A render failure ends the job with its reason and never reaches sharing.
        if (!result.ok()) {
          finish(qs(result.error));
          return;
        }
        shareFile(QByteArray::fromStdString(result.bytes), name)
            .then(this, [this](const std::optional<QString>& path) {
              // shareFile gives the saved path or nothing; either way finish() clears busy_.
              finish(path ? tq("PDF saved") + QStringLiteral(": ") + *path
                          : tq("Could not save the PDF"));
            });
      });
}

void BillDocuments::printReceipt(const Rec& bill) {
  // Only the uid and number are captured, not the Rec. The bill is looked up again when the print
  // service asks for bytes, so the print reflects the store at that moment.
  print([this, uid = bill.uid, no = qs(bill.s(keys::no))](PrintService& printing,
                                                          const ErrorSlot& error) {
    return printing.printBillReceipt(
        [this, uid, error](int paper) {
          return documentBytes(uid, error, [paper](const Ledger& ledger, const Rec& found) {
            return receiptDocument(ledger, found, pdfLabels(), paper);
          });
        },
        no);
  });
}

void BillDocuments::printA4(const Rec& bill) {
  print([this, uid = bill.uid, no = qs(bill.s(keys::no))](PrintService& printing,
                                                          const ErrorSlot& error) {
    return printing.printBillA4(
        [this, uid, error] {
          return documentBytes(uid, error, [](const Ledger& ledger, const Rec& found) {
            return billDocument(ledger, found, pdfLabels());
          });
        },
        no);
  });
}

void BillDocuments::print(
    const std::function<QFuture<PrintOutcome>(PrintService&, const ErrorSlot&)>& send) {
  // Without a print service the page gets a notice, and no job starts, so busy_ stays false.
  PrintService* printing = services_.find<PrintService>();
  if (!printing) {
    showNotice(page_, tq("Printing is not available on this device — share the PDF instead."));
    return;
  }
  if (!start(tq("Printing…"))) return;
  auto error = std::make_shared<QString>();
  send(*printing, error).then(this, [this, error](const PrintOutcome& outcome) {
    // A reason in the error slot wins over the print outcome. With neither, finish gets an empty
    // text and shows no notice.
    finish(!error->isEmpty() ? *error : outcome.value_or(QString()));
  });
}

QFuture<QByteArray> BillDocuments::documentBytes(
    const std::string& uid, const ErrorSlot& error,
    const std::function<std::optional<pdf::Document>(const Ledger&, const Rec&)>& layOut) {
  const Ledger& ledger = services_.ledger();
  // A bill removed from the store since the tap gives null, and the render then fails with "Bill
  // not found".
  const Rec* bill = ledger.get(uid);
  return bytesOrCancelled(renderInBackground(bill ? layOut(ledger, *bill) : std::nullopt), this,
                          error);
}

}  // namespace vk::ui
