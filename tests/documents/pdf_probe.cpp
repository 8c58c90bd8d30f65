/*
 * Gives tests a reader's view of PDF bytes. Each probe first writes the bytes into a fresh
 * temporary folder through TempPdf, then either runs a command-line tool (pdftotext, pdfinfo,
 * pdffonts) over the file and returns what it prints, or loads the file with QtPdf for page
 * counts, page sizes and rendered images. Rendered images go to ZXing to read their QR codes. The
 * folder lives only as long as its TempPdf object, so each probe does all its reading within its
 * own scope.
 */
#include "pdf_probe.h"

#include <ZXing/ReadBarcode.h>
#include <unistd.h>

#include <QDir>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "core/base/files.h"

namespace vk::test {
namespace {

// A PDF written to a temporary file for the tools that read files.
class TempPdf {
 public:
  // The file sits inside dir_, so it is deleted together with the folder when the object is
  // destroyed.
  explicit TempPdf(const std::string& bytes) {
    path_ = (dir_.path() + "/document.pdf").toStdString();
    writeFileAtomically(path_, bytes);
  }
  const std::string& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  std::string path_;
};

// Runs the command through the shell and collects its standard output to the end, 4 KiB at a time;
// pclose runs as the unique_ptr's deleter. An empty string comes back when the pipe cannot be
// opened.
std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    out.append(buffer, n);
  return out;
}

}  // namespace

std::string pdfText(const std::string& pdf) {
  const TempPdf file(pdf);
  // -layout keeps the columns of a row on one line, which lets the tests' patterns join cells with
  // \s+; "-" sends the text to standard output. The path is quoted so that spaces in it survive
  // the shell.
  return run("pdftotext -layout -enc UTF-8 '" + file.path() + "' -");
}

std::vector<std::string> pdfPages(const std::string& pdf) {
  std::vector<std::string> pages;
  std::stringstream text(pdfText(pdf));
  // Splits on the form feed that ends each page.
  for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
  // The piece after the last form feed holds only blanks, so it is dropped; otherwise a two-page
  // PDF would give three pages.
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
    pages.pop_back();
  return pages;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& needle) {
  std::vector<std::string> found;
  std::stringstream lines(text);
  // getline splits on '\n', so the lines come back without their line ends.
  for (std::string line; std::getline(lines, line);)
    if (line.find(needle) != std::string::npos) found.push_back(line);
  return found;
}

std::string pdfInfo(const std::string& pdf) {
  const TempPdf file(pdf);
  return run("pdfinfo '" + file.path() + "'");
}

std::string pdfFonts(const std::string& pdf) {
  const TempPdf file(pdf);
  return run("pdffonts '" + file.path() + "'");
}

int pageCount(const std::string& pdf) {
  const TempPdf file(pdf);
  QPdfDocument document;
  // Gives -1 when QtPdf cannot load the bytes.
  if (document.load(QString::fromStdString(file.path())) != QPdfDocument::Error::None) return -1;
  return document.pageCount();
}

QSizeF pagePoints(const std::string& pdf, int page) {
  const TempPdf file(pdf);
  QPdfDocument document;
  document.load(QString::fromStdString(file.path()));
  return document.pagePointSize(page);
}

QImage renderPage(const std::string& pdf, int page, double dpi, double topShare) {
  const TempPdf file(pdf);
  QPdfDocument document;
  if (document.load(QString::fromStdString(file.path())) != QPdfDocument::Error::None) return {};
  const QSizeF points = document.pagePointSize(page);
  // Points become pixels as points × dpi / 72: a 136.06-point receipt at 203.2 dpi comes to
  // 383.99, which rounds to 384 pixels.
  const QSize size(int(std::lround(points.width() * dpi / 72)),
                   int(std::lround(points.height() * dpi / 72)));
  QPdfDocumentRenderOptions options;
  // topShare is capped at 1, so the part is never taller than the page.
  const QRect part(0, 0, size.width(), int(std::lround(size.height() * std::min(topShare, 1.0))));
  // Only when cropping: the page is laid out at full size and then clipped to its top part. A
  // whole page is rendered straight at its size.
  if (part.height() < size.height()) {
    options.setScaledSize(size);
    options.setScaledClipRect(part);
  }
  const QImage rendered = document.render(page, part.size(), options);
  // The render may leave the paper transparent. Painting it onto white makes every unprinted pixel
  // light, so only ink reads as dark.
  QImage onWhite(rendered.size(), QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  QPainter painter(&onWhite);
  painter.drawImage(0, 0, rendered);
  return onWhite;
}

std::vector<std::string> readQrCodes(const QImage& image) {
  // ZXing reads single-byte luminance. The row stride is passed on because Qt may pad the rows.
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                              ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
  std::vector<std::string> payloads;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
    if (result.isValid()) payloads.emplace_back(result.bytes().begin(), result.bytes().end());
  return payloads;
}

std::vector<std::string> readQrCodes(const std::string& pdf, int page) {
  // 300 dpi is enough for ordinary codes; denser ones need renderPage at a higher resolution.
  return readQrCodes(renderPage(pdf, page, 300));
}

std::string savePng(const QImage& image, const std::string& name) {
  // mkpath creates the folder and any missing parents, and does nothing when they already exist.
  QDir().mkpath(QStringLiteral(VK_RENDER_DIR));
  const std::string path = std::string(VK_RENDER_DIR) + "/" + name + ".png";
  image.save(QString::fromStdString(path));
  return path;
}

}  // namespace vk::test
