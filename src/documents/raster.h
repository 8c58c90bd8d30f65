// PDF pages as pictures: for ESC/POS thermal printers, which print every page as one image.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QSizeF>
#include <optional>
#include <vector>

namespace vk {

// A PDF read from memory, for rendering one page at a time. Use it on one thread.
class PdfPages {
 public:
  explicit PdfPages(const QByteArray& pdf);
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // Whether the bytes are a PDF with at least one page.
  bool ok() const;
  int count() const;
  QSizeF pointSize(int page) const;
  // The page at the resolution as an 8-bit RGBA image, its size rounded to whole pixels; null
  // when it cannot be rendered. What the page does not paint stays transparent.
  QImage render(int page, double dotsPerInch);

 private:
  QByteArray bytes_;
  QBuffer buffer_;
  QPdfDocument document_;
};

// Every page of the PDF at the resolution, in page order, as 8-bit RGBA images (a page that
// draws no background stays transparent). None when the bytes are not a PDF that can be read.
// Safe to call from any thread.
std::optional<std::vector<QImage>> rasterisePdf(const QByteArray& pdf, double dotsPerInch);

// The ESC/POS commands that print the PDF on a thermal printer for the paper (58 or 80 mm):
// each page rasterised at 203.2 dots per inch, cut after each page. A 48 mm page is 384 dots
// wide, a 72 mm page 576. None when the PDF cannot be rasterised. Safe to call from any thread.
std::optional<QByteArray> pdfToEscPos(const QByteArray& pdf, int paper);

}  // namespace vk
