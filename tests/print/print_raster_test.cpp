// Receipt PDFs rasterised at the printer's resolution and turned into ESC/POS: read back, the
// stream holds exactly the picture of the page.
#include <QDir>
#include <QTest>

#include "core/print/escpos.h"
#include "documents/raster.h"
#include "escpos_reader.h"
#include "test_pdfs.h"

using namespace vk;

namespace {

// What the printer would put on paper, for a look: black dots on white.
QImage pictureOf(const test::PrintedPage& printed) {
  QImage picture(printed.bytesPerRow * 8, printed.rows, QImage::Format_Grayscale8);
  for (int r = 0; r < printed.rows; ++r)
    for (int c = 0; c < picture.width(); ++c)
      picture.scanLine(r)[c] = printed.black(r, c) ? 0 : 255;
  return picture;
}

bool printsBlack(const QImage& image, int row, int column) {
  const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
  const auto* p = reinterpret_cast<const std::uint8_t*>(line + column);
  return p[3] >= 128 && 299 * p[0] + 587 * p[1] + 114 * p[2] < 140000;
}

}  // namespace

class RasterTest : public QObject {
  Q_OBJECT

 private slots:
  void pageWidthsGiveTheHeadWidths_data() {
    QTest::addColumn<QSizeF>("pageMm");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("rows");
    QTest::newRow("48 mm on 58 mm paper") << QSizeF(48, 30) << 58 << 384 << 240;
    QTest::newRow("72 mm on 80 mm paper") << QSizeF(72, 30) << 80 << 576 << 240;
    QTest::newRow("a long receipt is one tall page") << QSizeF(72, 1500) << 80 << 576 << 12000;
  }
  void pageWidthsGiveTheHeadWidths() {
    QFETCH(QSizeF, pageMm);
    QFETCH(int, paper);
    QFETCH(int, dots);
    QFETCH(int, rows);
    const QByteArray pdf = test::makePdf({pageMm}, test::drawReceiptLike);
    const auto pages = rasterisePdf(pdf, 203.2);
    QVERIFY(pages);
    QCOMPARE(pages->size(), std::size_t(1));
    QCOMPARE(pages->front().size(), QSize(dots, rows));

    const auto commands = pdfToEscPos(pdf, paper);
    QVERIFY(commands);
    const auto read = test::readEscPos(commands->toStdString());
    QCOMPARE(read.error, std::string());
    QCOMPARE(read.pages.size(), std::size_t(1));
    QCOMPARE(read.pages[0].bytesPerRow, dots / 8);
    QCOMPARE(read.pages[0].rows, rows);
  }

  // The printer prints what the PDF shows: every dot of the stream against the page's pixels.
  void theStreamHoldsThePictureOfThePage() {
    const QByteArray pdf = test::makePdf({QSizeF(48, 40)}, test::drawReceiptLike);
    const auto commands = pdfToEscPos(pdf, 58);
    QVERIFY(commands);
    const auto read = test::readEscPos(commands->toStdString());
    QCOMPARE(read.error, std::string());
    QCOMPARE(read.pages.size(), std::size_t(1));
    const test::PrintedPage& printed = read.pages[0];
    const QImage page = rasterisePdf(pdf, 203.2)->front();
    QCOMPARE(page.format(), QImage::Format_RGBA8888);
    // PDF pages measure whole points: 40 mm is 113 points, 319 dots.
    QCOMPARE(page.height(), 319);
    QCOMPARE(printed.bandRows, (std::vector<int>{128, 128, 63}));

    int black = 0;
    for (int r = 0; r < page.height(); ++r)
      for (int c = 0; c < page.width(); ++c) {
        if (printed.black(r, c) != printsBlack(page, r, c))
          QFAIL(qPrintable(QStringLiteral("dot %1,%2 differs from the page").arg(r).arg(c)));
        black += printed.black(r, c);
      }
    // The block is solid and the paper around it blank: the page was really drawn.
    for (int r = 34; r < 158; ++r)
      for (int c = 66; c < 190; ++c) QVERIFY2(printed.black(r, c), "block not solid");
    QVERIFY(!printed.black(10, 10));
    QVERIFY(!printed.black(100, 300));
    QVERIFY(black > 128 * 128 + 2000);  // the block, the rule and the text
    QDir().mkpath(VK_SCREENSHOT_DIR);
    QVERIFY(pictureOf(printed).save(VK_SCREENSHOT_DIR "/escpos_receipt_58mm.png"));
  }

  void eachPageIsItsOwnSequenceInOrder() {
    const QByteArray pdf = test::makePdf({QSizeF(72, 10), QSizeF(72, 20)});
    const auto commands = pdfToEscPos(pdf, 80);
    QVERIFY(commands);
    const auto read = test::readEscPos(commands->toStdString());
    QCOMPARE(read.error, std::string());
    QCOMPARE(read.pages.size(), std::size_t(2));
    const auto pages = rasterisePdf(pdf, 203.2);
    QCOMPARE(read.pages[0].rows, pages->at(0).height());
    QCOMPARE(read.pages[1].rows, pages->at(1).height());
    QVERIFY(read.pages[1].rows > 2 * read.pages[0].rows - 3);
  }

  void bytesThatAreNoPdfGiveNothing() {
    QVERIFY(!pdfToEscPos(QByteArray(), 58));
    QVERIFY(!pdfToEscPos(QByteArrayLiteral("%PDF-1.4 but then nothing"), 58));
    QVERIFY(!rasterisePdf(QByteArrayLiteral("not a pdf"), 203.2));
  }
};

QTEST_MAIN(RasterTest)
#include "print_raster_test.moc"
