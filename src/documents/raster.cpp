/*
 * Turns PDF bytes into page images and ESC/POS print commands. PdfPages copies the bytes, reads
 * them through an in-memory QBuffer into a QPdfDocument and renders pages on demand. rasterisePdf
 * keeps every page. pdfToEscPos encodes each page as soon as it is rendered. One page that fails
 * to render fails the whole call.
 */
#include "documents/raster.h"

#include <cmath>
#include <span>
#include <string>

#include "core/print/escpos.h"
#include "core/print/paper.h"

namespace vk {

// Members are set up in declaration order (bytes_, buffer_, document_), so the buffer wraps the
// copied bytes before the document loads from it.
PdfPages::PdfPages(const QByteArray& pdf) : bytes_(pdf), buffer_(&bytes_) {
  buffer_.open(QIODevice::ReadOnly);
  document_.load(&buffer_);
}

bool PdfPages::ok() const {
  return document_.status() == QPdfDocument::Status::Ready && document_.pageCount() > 0;
}

int PdfPages::count() const {
  return document_.pageCount();
}

QSizeF PdfPages::pointSize(int page) const {
  return document_.pagePointSize(page);
}

QImage PdfPages::render(int page, double dotsPerInch) {
  const QSizeF points = pointSize(page);
  // Points are 1/72 inch. At 203.2 dots per inch, a 136.06-point width gives 136.06 × 203.2 / 72 ≈
  // 384 pixels.
  const QSize pixels(int(std::lround(points.width() * dotsPerInch / 72.0)),
                     int(std::lround(points.height() * dotsPerInch / 72.0)));
  // A page whose size comes out empty yields a null image, and callers treat that as failure.
  if (pixels.isEmpty()) return {};
  return document_.render(page, pixels).convertToFormat(QImage::Format_RGBA8888);
}

std::optional<std::vector<QImage>> rasterisePdf(const QByteArray& pdf, double dotsPerInch) {
  PdfPages document(pdf);
  if (!document.ok()) return std::nullopt;
  std::vector<QImage> pages;
  for (int page = 0; page < document.count(); ++page) {
    QImage image = document.render(page, dotsPerInch);
    if (image.isNull()) return std::nullopt;
    pages.push_back(std::move(image));
  }
  return pages;
}

std::optional<QByteArray> pdfToEscPos(const QByteArray& pdf, int paper) {
  PdfPages document(pdf);
  if (!document.ok()) return std::nullopt;
  std::string commands;
  // One page at a time: a long receipt is a tall image, and only one is held at once.
  for (int page = 0; page < document.count(); ++page) {
    const QImage image = document.render(page, kPrinterDotsPerInch);
    if (image.isNull()) return std::nullopt;
    // Format_RGBA8888 rows are 4 bytes a pixel with no padding, as the encoder reads them.
    const std::span<const std::uint8_t> rgba(image.constBits(), std::size_t(image.sizeInBytes()));
    appendEscposRaster(commands, rgba, image.width(), image.height(), headDots(paper));
  }
  return QByteArray::fromStdString(commands);
}

}  // namespace vk
