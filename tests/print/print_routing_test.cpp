// Where "Print receipt" and "Print A4" go, with a fake Bluetooth link and a fake print dialog;
// and the system print dialog itself: the page it suggests and the pages it prints.
#include <QApplication>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "core/print/printer_settings.h"
#include "documents/raster.h"
#include "escpos_reader.h"
#include "fake_printer_link.h"
#include "test_pdfs.h"
#include "ui/printing/print_dialog.h"
#include "ui/printing/print_service.h"

using namespace vk;

namespace {

const QString kPrinter = QStringLiteral("66:22:B3:0C:1A:7F");
const QString kUnreachable =
    QStringLiteral("Could not reach the printer — is it switched on, paired and near?");
const QString kNoPrinting =
    QStringLiteral("Printing is not available on this device — share the PDF instead.");

// Stands in for the system print dialog: each call to show is recorded with its PDF, job name and
// page format, and setting available to false makes show return false without recording anything.
class FakePrintDialog : public PrintDialog {
 public:
  struct Shown {
    QByteArray pdf;
    QString jobName;
    PageFormat format;
  };
  bool available = true;
  QList<Shown> shown;
  bool show(const QByteArray& pdf, const QString& jobName, const PageFormat& format) override {
    if (!available) return false;
    shown << Shown{pdf, jobName, format};
    return true;
  }
};

template <typename T>
T resultOf(QFuture<T> future) {
  // qWaitFor keeps the event loop running while it waits, so queued work behind the future can
  // finish; after 10 seconds qFatal stops the whole test run rather than reading the result of an
  // unfinished future.
  if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000)) qFatal("no answer in time");
  return future.result();
}

QByteArray receiptPdf(int paper) {
  // Papers wider than 79 get a 72 mm page and all others a 48 mm one, so 76 mm paper gets the same
  // narrow page as 58 mm.
  return test::makePdf({QSizeF(paper > 79 ? 72 : 48, 40)}, test::drawReceiptLike);
}

// One run's printing: settings without a store, the fake link and dialog.
struct Printing {
  PrinterSettings settings{nullptr};
  test::FakePrinterLink link;
  FakePrintDialog dialog;
  // The service is declared last because it takes the settings, link and dialog by reference, and
  // members are built in declaration order; moving it up would hand it unbuilt objects.
  PrintService service{settings, link, dialog};

  void saveBluetoothPrinter(int paper) {
    settings.set(kPrinter.toStdString(), "MPT-II", paper);
    // Making the saved address reachable lets the fake link's connect succeed, so a test only has
    // to clear reachable to simulate a switched-off printer.
    link.reachable = {kPrinter};
  }
};

}  // namespace

class PrintRoutingTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutAPrinterAReceiptGoesToTheDialogOnARoll_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<double>("rollWidthPt");
    QTest::newRow("58 mm paper") << 58 << 161.57;
    // 58 and 76 expect the same roll width, so the service must put 76 mm paper in the narrow
    // class.
    QTest::newRow("76 mm counts as narrow") << 76 << 161.57;
    QTest::newRow("80 mm paper") << 80 << 226.77;
  }
  void withoutAPrinterAReceiptGoesToTheDialogOnARoll() {
    QFETCH(int, paper);
    QFETCH(double, rollWidthPt);
    Printing p;
    // Only the paper is set, with no printer address, so the receipt has to go to the dialog and
    // the link is never touched.
    p.settings.set(std::nullopt, std::nullopt, paper);
    const QByteArray pdf = receiptPdf(paper);
    QCOMPARE(resultOf(p.service.printReceipt(pdf, "INV-0007")), PrintOutcome());
    QCOMPARE(p.dialog.shown.size(), 1);
    QCOMPARE(p.dialog.shown[0].jobName, "INV-0007");
    QCOMPARE(p.dialog.shown[0].pdf, pdf);
    QCOMPARE(p.dialog.shown[0].format, (PageFormat{rollWidthPt, 0, 14.17}));
    QVERIFY(p.link.connects.isEmpty());
  }

  void aSwitchedOffPrinterGivesTheMessageAndNoDialog() {
    Printing p;
    p.saveBluetoothPrinter(58);
    // The printer is saved but can't be reached: one connect is tried and the outcome is the
    // message, with no fallback to the dialog.
    p.link.reachable.clear();
    QCOMPARE(resultOf(p.service.printReceipt(receiptPdf(58), "INV-0007")),
             PrintOutcome(kUnreachable));
    QCOMPARE(p.link.connects, QStringList{kPrinter});
    QCOMPARE(p.dialog.shown.size(), 0);
  }

  void aSavedPrinterGetsTheReceiptAsAPictureOfTheHeldPaperWidth() {
    Printing p;
    p.saveBluetoothPrinter(80);
    QCOMPARE(resultOf(p.service.printReceipt(receiptPdf(80), "INV-0007")), PrintOutcome());
    QCOMPARE(p.link.received.size(), 1);
    const auto read = test::readEscPos(p.link.received[0].toStdString());
    QCOMPARE(read.error, std::string());
    QCOMPARE(read.pages.size(), std::size_t(1));
    // 80 mm paper is printed 576 dots wide, which is 72 bytes per raster row.
    QCOMPARE(read.pages[0].bytesPerRow, 576 / 8);
    QCOMPARE(p.dialog.shown.size(), 0);
  }

  void aReceiptCutOffHalfWayIsAFailureNotADialog() {
    Printing p;
    p.saveBluetoothPrinter(58);
    // The link stops after 100 bytes, so the transfer breaks off part way through the stream; this
    // still counts as unreachable and must not open the dialog.
    p.link.stopAfterBytes = 100;
    QCOMPARE(resultOf(p.service.printReceipt(receiptPdf(58), "INV-0007")),
             PrintOutcome(kUnreachable));
    QCOMPARE(p.dialog.shown.size(), 0);
  }

  void aReceiptThatIsNoPdfNeverReachesThePrinter() {
    Printing p;
    p.saveBluetoothPrinter(58);
    // A receipt that can't be rasterised gets the same unreachable message, and not a single byte
    // is written to the link.
    QCOMPARE(resultOf(p.service.printReceipt("garbage", "INV-0007")), PrintOutcome(kUnreachable));
    QVERIFY(p.link.received.isEmpty());
    QCOMPARE(p.dialog.shown.size(), 0);
  }

  void receiptsInQuickSuccessionPrintOneAfterTheOther() {
    Printing p;
    p.saveBluetoothPrinter(58);
    // Each write takes 30 ms, so three prints started back to back would overlap unless the
    // service queues them; overlappingWrites records any overlap.
    p.link.writeMs = 30;
    const QByteArray pdf = receiptPdf(58);
    QList<QFuture<PrintOutcome>> prints;
    for (int i = 0; i < 3; ++i) prints << p.service.printReceipt(pdf, "INV-0007");
    for (const auto& print : prints) QCOMPARE(resultOf(print), PrintOutcome());
    QCOMPARE(p.link.received.size(), 3);
    QVERIFY(!p.link.overlappingWrites);
  }

  void a4NeverGoesToBluetooth() {
    Printing p;
    p.saveBluetoothPrinter(80);
    // Even with a Bluetooth printer saved, an A4 PDF goes only to the dialog, in the A4 format.
    const QByteArray invoice = test::makePdf({QSizeF(210, 297)});
    QCOMPARE(resultOf(p.service.printPdf(invoice, "INV-0007")), PrintOutcome());
    QCOMPARE(p.dialog.shown.size(), 1);
    QCOMPARE(p.dialog.shown[0].format, kA4PageFormat);
    QVERIFY(p.link.connects.isEmpty());
  }

  void withoutPrintingSupportTheMessageSaysShareInstead() {
    Printing p;
    // With no dialog, both printPdf and a receipt with no saved printer come back with the share
    // message.
    p.dialog.available = false;
    QCOMPARE(resultOf(p.service.printPdf(test::makePdf({QSizeF(210, 297)}), "INV-0007")),
             PrintOutcome(kNoPrinting));
    QCOMPARE(resultOf(p.service.printReceipt(receiptPdf(58), "Test")), PrintOutcome(kNoPrinting));
  }

  // The bill view's buttons: the receipt is made for the paper held at the time of printing.
  void theBillViewsButtons() {
    Printing p;
    p.saveBluetoothPrinter(58);
    QList<int> papersAsked;
    const PrintService::ReceiptMaker makeReceipt = [&](int paper) {
      papersAsked << paper;
      // The maker records each paper width it is asked for, which shows the receipt is built from
      // the width held at the moment of printing and not from an earlier one.
      return QtFuture::makeReadyFuture(receiptPdf(paper));
    };
    QCOMPARE(resultOf(p.service.printBillReceipt(makeReceipt, "INV-0007")), PrintOutcome());
    p.settings.set(std::nullopt, std::nullopt, 80);
    QCOMPARE(resultOf(p.service.printBillReceipt(makeReceipt, "INV-0008")), PrintOutcome());
    QCOMPARE(papersAsked, (QList<int>{58, 80}));
    // 58 mm gives 384 dots, which is 48 bytes a row; after the switch to 80 mm the second receipt
    // has 72.
    QCOMPARE(test::readEscPos(p.link.received[0].toStdString()).pages[0].bytesPerRow, 48);
    QCOMPARE(test::readEscPos(p.link.received[1].toStdString()).pages[0].bytesPerRow, 72);

    const auto makeInvoice = [] {
      return QtFuture::makeReadyFuture(test::makePdf({QSizeF(210, 297)}));
    };
    QCOMPARE(resultOf(p.service.printBillA4(makeInvoice, "INV-0007")), PrintOutcome());
    QCOMPARE(p.dialog.shown.size(), 1);
    QCOMPARE(p.dialog.shown[0].jobName, "INV-0007");
    // The A4 bill adds nothing to the link: it still holds just the two receipts.
    QCOMPARE(p.link.received.size(), 2);
  }

  // --- The system print dialog -------------------------------------------------------------

  void theDialogSuggestsARollAsLongAsTheReceipt() {
    const QByteArray pdf = receiptPdf(58);  // 136 × 113 points
    SystemPrintDialog dialog;
    QVERIFY(dialog.show(pdf, "INV-0007", rollPageFormat(58)));
    QPrintDialog* shown = nullptr;
    // The dialog is found by polling the visible top-level widgets for one named printDialog,
    // which means show must not block until the dialog is closed.
    QVERIFY(QTest::qWaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "printDialog" && w->isVisible())
          shown = qobject_cast<QPrintDialog*>(w);
      return shown != nullptr;
    }));
    const QPageLayout layout = shown->printer()->pageLayout();
    QCOMPARE(shown->printer()->docName(), "INV-0007");
    QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(14.17, 14.17, 14.17, 14.17));
    const QSizeF page = layout.fullRect(QPageLayout::Point).size();
    QVERIFY2(qAbs(page.width() - 161.57) < 0.5, qPrintable(QString::number(page.width())));
    // The receipt, shrunk to the printable width, plus the margins.
    const double expected = 113 * (161.57 - 2 * 14.17) / 136 + 2 * 14.17;
    QVERIFY2(qAbs(page.height() - expected) < 1.5, qPrintable(QString::number(page.height())));
    // Rejecting closes the dialog so that it doesn't stay open for the later checks.
    shown->reject();

    // Bytes that aren't a PDF make show return false.
    QVERIFY(!dialog.show("not a pdf", "INV-0007", kA4PageFormat));
  }

  void theDialogPrintsEveryPageOfThePdf() {
    QTemporaryDir dir;
    const QByteArray pdf =
        test::makePdf({QSizeF(210, 297), QSizeF(210, 297)}, test::drawReceiptLike);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/printed.pdf");
    printer.setPageLayout(*pageLayoutFor(kA4PageFormat, pdf));
    QVERIFY(printPdfPages(printer, pdf));

    QFile file(dir.path() + "/printed.pdf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    PdfPages printed(file.readAll());
    QVERIFY(printed.ok());
    QCOMPARE(printed.count(), 2);
    // The block drawn at 8 mm, shrunk into the 20 mm margins, is on the printed page.
    const QImage page = printed.render(1, 72);
    const double scale = (210.0 - 40) / 210;
    // The sample point is the middle of the 16 mm block, at 8+8 and 4+8 mm, scaled and shifted by
    // the margin, then turned into 72 dpi pixels: about (93, 84).
    const QPoint block(qRound((20 + (8 + 8) * scale) / 25.4 * 72),
                       qRound((20 + (4 + 8) * scale) / 25.4 * 72));
    QCOMPARE(page.pixelColor(block), QColor(Qt::black));
    QCOMPARE(page.pixelColor(5, 5).alpha(), 0);  // nothing drawn in the margin
  }
};

QTEST_MAIN(PrintRoutingTest)
#include "print_routing_test.moc"
