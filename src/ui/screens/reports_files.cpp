#include "ui/screens/reports_files.h"

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "core/exports/csv_exports.h"
#include "core/exports/export_names.h"
#include "core/exports/tally_xml.h"
#include "core/i18n/i18n.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "documents/document_fonts.h"
#include "documents/document_names.h"
#include "documents/report_pdf.h"
#include "platform/saved_files.h"
#include "ui/frame/notice.h"
#include "ui/frame/services.h"
#include "ui/screens/store_copy.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

QByteArray bytesOf(const std::string& text) {
  return QByteArray(text.data(), qsizetype(text.size()));
}

ExportFile exportOf(ReportFile file) {
  switch (file) {
    case ReportFile::Balances:
      return ExportFile::Balances;
    case ReportFile::Entries:
      return ExportFile::Entries;
    case ReportFile::Tally:
      return ExportFile::Tally;
    case ReportFile::GstRegister:
    case ReportFile::Pdf:
      break;
  }
  return ExportFile::GstRegister;
}

// The bills dated in the period (YYYY-MM-DD text, both ends included), as the register picks them.
bool billWithin(const Rec& bill, const std::string& from, const std::string& to) {
  const std::string date = bill.s(keys::date);
  return date >= from && date <= to;
}

void copyBillsWithParties(Ledger& ledger, DateRange period, StoreCopy& copy) {
  const std::string from = ymd(period.first), to = ymd(period.last);
  for (const Rec* bill : ledger.bills()) {
    if (!billWithin(*bill, from, to)) continue;
    // The bill's party as the register finds it, deleted or not.
    if (const std::string party = bill->s(keys::party); !party.empty())
      copy.addOnce(ledger.get(party));
    copy.add(bill);
  }
}

void copyPartiesWithEntries(Ledger& ledger, StoreCopy& copy) {
  const std::optional<std::string>& current = ledger.cur();
  for (const Rec* party : ledger.parties()) {
    copy.add(party);
    for (const Rec* entry : ledger.entriesOf(party->uid)) {
      copy.add(entry);
      // An entry counts in its own book's currency, should that be another book.
      if (entry->book != current) copy.addOnce(ledger.get(entry->book));
    }
  }
}

}  // namespace

StoreCopy copyExportRecords(Ledger& ledger, ReportFile file, DateRange period) {
  StoreCopy copy(ledger);
  copy.addOnce(ledger.book());
  switch (file) {
    case ReportFile::GstRegister:
      copyBillsWithParties(ledger, period, copy);
      break;
    case ReportFile::Entries:
    case ReportFile::Tally:
      copyPartiesWithEntries(ledger, copy);
      copy.addAll(ledger.cashEntries());
      break;
    case ReportFile::Balances:
      copyPartiesWithEntries(ledger, copy);
      break;
    case ReportFile::Pdf:
      break;
  }
  return copy;
}

std::string exportBytes(StoreCopy records, ReportFile file, DateRange period) {
  CopiedStore store(std::move(records));
  Ledger& ledger = store.ledger();
  switch (file) {
    case ReportFile::Balances:
      return balancesCsv(ledger);
    case ReportFile::Entries:
      return entriesCsv(ledger);
    case ReportFile::Tally:
      return tallyXml(ledger);
    case ReportFile::GstRegister:
      return gstRegisterCsv(ledger, ymd(period.first), ymd(period.last));
    case ReportFile::Pdf:
      break;
  }
  return {};
}

ReportFiles::ReportFiles(Services& services, QWidget* page)
    : QObject(page), services_(services), page_(page) {}

void ReportFiles::save(ReportFile file, DateRange period) {
  if (busy_ || !services_.ledger().book()) return;
  busy_ = true;
  if (onProgress_)
    onProgress_(file == ReportFile::Pdf ? tq("Making the PDF…") : tq("Making the file…"));
  if (file == ReportFile::Pdf) return makePdf(period);
  // The progress line is drawn before the store is read for the file.
  QTimer::singleShot(0, this, [this, file, period] { makeExport(file, period); });
}

void ReportFiles::makePdf(DateRange period) {
  Ledger& ledger = services_.ledger();
  const QString name = qs(reportFileName(ledger.book()->s(keys::name), period.first));
  // Laid out from the store here; drawn on a worker thread (fonts registered on this one first).
  std::optional<pdf::Document> document =
      reportDocument(ledger, period.first, period.last, pdfLabels());
  if (!document) return finish(tq("The file could not be saved"));
  pdf::documentFonts();
  QtConcurrent::run([document = std::move(*document)] {
    return pdf::renderPdf(document);
  }).then(this, [this, name](const pdf::PdfResult& result) {
    if (!result.ok()) return finish(qs(result.error));
    share(bytesOf(result.bytes), name);
  });
}

void ReportFiles::makeExport(ReportFile file, DateRange period) {
  Ledger& ledger = services_.ledger();
  const Rec* book = ledger.book();
  if (!book) return finish(tq("The file could not be saved"));
  const QString name = qs(reportsFileName(exportOf(file), book->s(keys::name), ymd(period.first)));
  // The parties' balances are kept by the store: read here in a millisecond, where a copy of
  // every entry would cost the window hundreds.
  if (file == ReportFile::Balances) return share(bytesOf(balancesCsv(ledger)), name);
  // Copied here, built on a worker: the store goes on changing meanwhile.
  QtConcurrent::run([records = copyExportRecords(ledger, file, period), file, period]() mutable {
    return exportBytes(std::move(records), file, period);
  }).then(this, [this, name](const std::string& bytes) { share(bytesOf(bytes), name); });
}

void ReportFiles::share(const QByteArray& bytes, const QString& name) {
  shareFile(bytes, name).then(this, [this](const std::optional<QString>& path) {
    finish(path ? tq("File saved") + QStringLiteral(": ") + *path
                : tq("The file could not be saved"));
  });
}

void ReportFiles::finish(const QString& message) {
  busy_ = false;
  if (onProgress_) onProgress_(QString());
  showNotice(page_, message);
}

}  // namespace vk::ui
