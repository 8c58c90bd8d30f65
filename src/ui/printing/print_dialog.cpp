#include "ui/printing/print_dialog.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <memory>

#include "documents/raster.h"

namespace vk {
namespace {

// Printers of 600 or 1200 dots per inch get the pages at 300, drawn larger: sharp enough for
// text and a fraction of the memory.
constexpr int kMostDotsPerInch = 300;

// How much a page of this size must shrink to fit the width and height; never more than 1.
double fitScale(QSizeF page, QSizeF area) {
  if (page.isEmpty()) return 1;
  return std::min({1.0, area.width() / page.width(), area.height() / page.height()});
}

}  // namespace

std::optional<QPageLayout> pageLayoutFor(const PageFormat& format, const QByteArray& pdf) {
  PdfPages pages(pdf);
  if (!pages.ok()) return std::nullopt;
  const QMarginsF margins(format.marginPt, format.marginPt, format.marginPt, format.marginPt);
  if (!format.isRoll())
    return QPageLayout(QPageSize(QSizeF(format.widthPt, format.heightPt), QPageSize::Point),
                       QPageLayout::Portrait, margins, QPageLayout::Point);
  const double printable = format.widthPt - 2 * format.marginPt;
  double tallest = 0;
  for (int page = 0; page < pages.count(); ++page) {
    const QSizeF size = pages.pointSize(page);
    tallest = std::max(tallest, size.height() * fitScale(size, {printable, size.height()}));
  }
  const QSizeF roll(format.widthPt, std::ceil(tallest + 2 * format.marginPt));
  return QPageLayout(QPageSize(roll, QPageSize::Point, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, margins, QPageLayout::Point);
}

bool printPdfPages(QPrinter& printer, const QByteArray& pdf) {
  PdfPages pages(pdf);
  if (!pages.ok()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const int resolution = printer.resolution();
  const QRectF area = printer.pageLayout().paintRectPixels(resolution);
  for (int page = 0; page < pages.count(); ++page) {
    if (page > 0 && !printer.newPage()) return false;
    const QSizeF pixels = pages.pointSize(page) * (resolution / 72.0);
    const double scale = fitScale(pixels, area.size());
    const QImage image =
        pages.render(page, std::min(resolution, kMostDotsPerInch) * std::min(scale, 1.0));
    if (image.isNull()) return false;
    painter.drawImage(QRectF(QPointF(0, 0), pixels * scale), image);
  }
  return painter.end();
}

bool SystemPrintDialog::show(const QByteArray& pdf, const QString& jobName,
                             const PageFormat& format) {
#if QT_CONFIG(printdialog)
  const auto layout = pageLayoutFor(format, pdf);
  if (!layout) return false;
  // The dialog keeps a pointer to the printer; the connection below keeps the printer alive
  // until the dialog is gone.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(jobName);
  printer->setPageLayout(*layout);
  auto* dialog = new QPrintDialog(printer.get(), parent_);
  dialog->setObjectName(QStringLiteral("printDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::accepted, dialog, [printer, pdf] {
    (void)QtConcurrent::run([printer, pdf] { printPdfPages(*printer, pdf); });
  });
  dialog->open();
  return true;
#else
  Q_UNUSED(pdf);
  Q_UNUSED(jobName);
  Q_UNUSED(format);
  return false;
#endif
}

}  // namespace vk
