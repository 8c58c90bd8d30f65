// Small PDFs made on the spot with QPdfWriter, in the sizes receipts and invoices come in.
#pragma once

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <vector>

namespace vk::test {

// Draws in the writer's device pixels, dotsPerMm of them to a millimetre, origin at the page's
// top left. Fonts keep their point sizes.
using PageDrawing = std::function<void(QPainter& painter, int page, double dotsPerMm)>;

inline QByteArray makePdf(const std::vector<QSizeF>& pagesMm, const PageDrawing& draw = {}) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setPageSize(
      QPageSize(pagesMm.front(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
  QPainter painter(&writer);
  for (std::size_t page = 0; page < pagesMm.size(); ++page) {
    if (page > 0) {
      writer.setPageSize(
          QPageSize(pagesMm[page], QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
      writer.newPage();
    }
    if (draw) draw(painter, int(page), writer.resolution() / 25.4);
  }
  painter.end();
  return bytes;
}

// A receipt-like page: a black block across two raster bands, a rule and some lines of text.
inline void drawReceiptLike(QPainter& painter, int /*page*/, double dotsPerMm) {
  const auto mm = [dotsPerMm](double x, double y, double w, double h) {
    return QRectF(x * dotsPerMm, y * dotsPerMm, w * dotsPerMm, h * dotsPerMm);
  };
  painter.fillRect(mm(8, 4, 16, 16), Qt::black);  // 128 × 128 dots from dot (64, 32)
  painter.fillRect(mm(2, 24, 44, 0.4), Qt::black);
  QFont font(QStringLiteral("Roboto"));
  font.setPointSizeF(9);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(mm(2, 26, 44, 6), QStringLiteral("Tea 2 x 15.00   30.00"));
  painter.drawText(mm(2, 32, 44, 6), QStringLiteral("Total  ₹ 1,234.50"));
}

}  // namespace vk::test
