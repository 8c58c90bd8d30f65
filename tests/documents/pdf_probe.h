// Looking at PDFs the way a reader does: their text (pdftotext), their fonts (pdffonts), their
// pages as images (QtPdf), and the QR codes on those images (ZXing).
#pragma once

#include <QImage>
#include <QSizeF>
#include <string>
#include <vector>

namespace vk::test {

// The text in the physical layout of the page, pages separated by form feeds.
std::string pdfText(const std::string& pdf);
// The text of each page.
std::vector<std::string> pdfPages(const std::string& pdf);
// The lines of the text that contain the needle.
std::vector<std::string> linesWith(const std::string& text, const std::string& needle);
// What pdfinfo and pdffonts say.
std::string pdfInfo(const std::string& pdf);
std::string pdfFonts(const std::string& pdf);

int pageCount(const std::string& pdf);
QSizeF pagePoints(const std::string& pdf, int page = 0);
// The page at the resolution, on white; only its top part when `topShare` is below 1.
QImage renderPage(const std::string& pdf, int page, double dpi, double topShare = 1);

// The payloads of the QR codes on the image, byte for byte.
std::vector<std::string> readQrCodes(const QImage& image);
std::vector<std::string> readQrCodes(const std::string& pdf, int page = 0);

// Writes the image into the build folder's documents/ for people to look at; the path.
std::string savePng(const QImage& image, const std::string& name);

}  // namespace vk::test
