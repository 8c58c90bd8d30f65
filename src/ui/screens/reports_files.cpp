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

}  // namespace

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
  const std::string start = ymd(period.first);
  std::string bytes;
  switch (file) {
    case ReportFile::Balances:
      bytes = balancesCsv(ledger);
      break;
    case ReportFile::Entries:
      bytes = entriesCsv(ledger);
      break;
    case ReportFile::Tally:
      bytes = tallyXml(ledger);
      break;
    case ReportFile::GstRegister:
      bytes = gstRegisterCsv(ledger, start, ymd(period.last));
      break;
    case ReportFile::Pdf:
      return;
  }
  share(bytesOf(bytes), qs(reportsFileName(exportOf(file), book->s(keys::name), start)));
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
