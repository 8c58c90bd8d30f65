// The receipt printer page over a fake Bluetooth link and print dialog: the printers found and
// the saved one that was not, choosing where receipts go, Bluetooth switched off, no paired
// printers, the buttons while a search runs, the paper width, and where the test receipt goes.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/print/printer_settings.h"
#include "fixture.h"
#include "print/fake_printer_link.h"
#include "screenshot.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/printing/print_dialog.h"
#include "ui/printing/print_service.h"
#include "ui/screens/printer_choices.h"
#include "ui/screens/printer_screen.h"
#include "ui/widgets/list_view.h"

using vk::test::child;
using Choices = vk::ui::PrinterChoicesModel;

namespace {

// Records each job's name and page format instead of showing a dialog.
class FakePrintDialog : public vk::PrintDialog {
 public:
  QStringList jobs;
  QList<vk::PageFormat> formats;
  bool show(const QByteArray&, const QString& jobName, const vk::PageFormat& format) override {
    jobs << jobName;
    formats << format;
    // Always true, so every job counts as accepted.
    return true;
  }
};

// Its search answers a moment later, as a real one does.
class SearchingLink : public vk::test::FakePrinterLink {
 public:
  // The answer comes 10 ms later, so the page sees a search still running; `listed` is copied at
  // the time of the call.
  QFuture<std::optional<QList<vk::BtPrinter>>> printers() override {
    vk::Answer<std::optional<QList<vk::BtPrinter>>> answer;
    // With `context_` as the timer's receiver, the answer is dropped if the link is destroyed
    // first.
    QTimer::singleShot(10, &context_, [answer, found = listed] { answer.give(found); });
    return answer.future();
  }

 private:
  QObject context_;
};

// Listed with an empty name, this printer's row shows its address as the title.
const QString kMpt = QStringLiteral("66:22:B3:0C:1A:7F");
const QString kNameless = QStringLiteral("00:11:22:33:44:55");
// The saved printer's address, which the tests never list.
const QString kOld = QStringLiteral("AA:BB:CC:DD:EE:FF");

// ESC/POS: the bytes per row of the first GS v 0 band, which tells the raster's width.
int rasterBytesPerRow(const QByteArray& commands) {
  // GS v 0 begins with 1D 76 30 and a mode byte, here 00; the next two bytes give the width in
  // bytes per row, low byte first.
  const qsizetype at = commands.indexOf(QByteArray("\x1d\x76\x30\x00", 4));
  // -1 when there is no band, or when the header stops before both width bytes.
  if (at < 0 || at + 6 > commands.size()) return -1;
  // For the 58 mm row the bytes are 48 and 0: 48 + 256 × 0 = 48 bytes, 384 dots at 8 dots a byte.
  return quint8(commands[at + 4]) + 256 * quint8(commands[at + 5]);
}

}  // namespace

// init() builds fresh settings, link, dialog and print service for each test; cleanup() drops them
// in reverse, window first.
class PrinterScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  // Settings write into services->prefs, so they are reset before services.
  std::unique_ptr<vk::PrinterSettings> settings;
  std::unique_ptr<SearchingLink> fakeLink;
  std::unique_ptr<FakePrintDialog> fakeDialog;
  std::unique_ptr<vk::PrintService> printing;
  // Returned as the base type, whose fields set what the fake link lists, where it is powered,
  // what it reaches and what it received.
  vk::test::FakePrinterLink& link() { return *fakeLink; }
  FakePrintDialog& dialog() { return *fakeDialog; }

  void open() {
    services->ledger.adopt(vk::test::documentWith(
        {vk::test::bookRec("shop", "Sharma General Store", "business", "INR")}, "shop"));
    window = std::make_unique<vk::test::Window>(*services);
    // The printer page is pushed onto the frame directly, not reached through a tile.
    vk::ui::showPrinterScreen(window->frame, services->ui);
    QVERIFY(page());
  }
  QWidget* page() const {
    QWidget* top = window->frame->topPage();
    // Null whenever another page is on top.
    return top && top->objectName() == QString("printerScreen") ? top : nullptr;
  }
  vk::ui::ListView* list() const { return child<vk::ui::ListView>(page(), "printerList"); }
  QAbstractItemModel* choices() const { return list()->model(); }
  QStringList rows(int role = Qt::DisplayRole) const {
    QStringList shown;
    for (int row = 0; row < choices()->rowCount(); ++row)
      shown << choices()->index(row, 0).data(role).toString();
    return shown;
  }
  // The title of the first row marked with ChosenRole; empty when none is.
  QString chosen() const {
    for (int row = 0; row < choices()->rowCount(); ++row)
      if (choices()->index(row, 0).data(Choices::ChosenRole).toBool())
        return choices()->index(row, 0).data(Qt::DisplayRole).toString();
    return {};
  }
  void clickRow(int row) {
    const QModelIndex index = choices()->index(row, 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
  }
  QPushButton* button(const char* name) const { return child<QPushButton>(page(), name); }
  QLabel* label(const char* name) const { return child<QLabel>(page(), name); }
  QString notice() const { return window->frame->notice()->text(); }
  // Find printers stays disabled while a search runs, so its coming back enabled marks the
  // search's end.
  void waitForSearch() { QTRY_VERIFY(button("findPrinters")->isEnabled()); }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() {
    services = std::make_unique<vk::test::Services>();
    settings = std::make_unique<vk::PrinterSettings>(&services->prefs);
    fakeLink = std::make_unique<SearchingLink>();
    fakeDialog = std::make_unique<FakePrintDialog>();
    // The print service refers to the settings, link and dialog, so it is built after them and
    // reset before them.
    printing = std::make_unique<vk::PrintService>(*settings, *fakeLink, *fakeDialog);
    services->ui.provide(settings.get());
    services->ui.provide(printing.get());
  }
  void cleanup() {
    window.reset();
    printing.reset();
    fakeDialog.reset();
    fakeLink.reset();
    settings.reset();
    services.reset();
  }

  void listsThePrintersAndSavesTheChoice() {
    // A printer saved before the page opens, which the search will not find.
    settings->set(kOld.toStdString(), "Old printer");
    link().listed = QList<vk::BtPrinter>{{"MPT-II", kMpt}, {"", kNameless}};
    open();
    // While the search runs, neither button can be pressed.
    QVERIFY(!button("findPrinters")->isEnabled());
    QVERIFY(!button("testReceipt")->isEnabled());
    waitForSearch();
    QVERIFY(button("testReceipt")->isEnabled());
    // The system printer comes first, then the found printers in the link's order, then the saved
    // one that was not found.
    QCOMPARE(rows(), QStringList({"System printer", "MPT-II", kNameless, "Old printer"}));
    QCOMPARE(rows(Choices::LineRole),
             QStringList({"The print dialog — USB, Wi-Fi or shared printers, or Save as PDF",
                          "Bluetooth · " + kMpt, "Bluetooth · " + kNameless,
                          "Saved printer (not found just now)"}));
    // The saved printer the search did not find stays chosen.
    QCOMPARE(chosen(), QString("Old printer"));
    QVERIFY(!label("noPrinters")->isVisible());

    // Choosing another printer replaces the saved one, so its row goes.
    clickRow(1);
    QCOMPARE(QString::fromStdString(settings->mac()), kMpt);
    QCOMPARE(settings->name(), std::string("MPT-II"));
    // The address is persisted in the prefs under "printer_mac".
    QCOMPARE(services->prefs.texts["printer_mac"], kMpt.toStdString());
    QCOMPARE(rows(), QStringList({"System printer", "MPT-II", kNameless}));
    QCOMPARE(chosen(), QString("MPT-II"));

    // The system printer: no address and no name, so receipts go to the print dialog.
    clickRow(0);
    QCOMPARE(settings->mac(), std::string());
    QCOMPARE(settings->name(), std::string());
    QCOMPARE(chosen(), QString("System printer"));
    // With no address saved, Bluetooth is not ready, and receipts go to the print dialog.
    QVERIFY(!settings->bluetoothReady());
  }

  void bluetoothOffOrNothingPaired_data() {
    QTest::addColumn<bool>("powered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hint");
    QTest::newRow("Bluetooth off: the amber message, not the hint")
        << false << "Bluetooth is off — switch it on, then tap Find printers." << false;
    // Powered on but nothing listed: the hint shows and the message is empty.
    QTest::newRow("on, nothing paired: the hint") << true << QString() << true;
  }
  void bluetoothOffOrNothingPaired() {
    QFETCH(bool, powered);
    QFETCH(QString, message);
    QFETCH(bool, hint);
    link().powered = powered;
    // Switched off, even a paired printer is not listed.
    link().listed = powered ? QList<vk::BtPrinter>() : QList<vk::BtPrinter>{{"MPT-II", kMpt}};
    open();
    waitForSearch();
    QCOMPARE(rows(), QStringList({"System printer"}));
    // The message label is shown only when it has text.
    QCOMPARE(label("printerMessage")->isVisible(), !message.isEmpty());
    QCOMPARE(label("printerMessage")->text(), message);
    QCOMPARE(label("noPrinters")->isVisible(), hint);

    // Switched on and searched again, the printer is listed and the message goes.
    link().powered = true;
    link().listed = QList<vk::BtPrinter>{{"MPT-II", kMpt}};
    QTest::mouseClick(button("findPrinters"), Qt::LeftButton);
    waitForSearch();
    QCOMPARE(rows(), QStringList({"System printer", "MPT-II"}));
    QVERIFY(!label("printerMessage")->isVisible());
    QVERIFY(!label("noPrinters")->isVisible());
  }

  void theTestReceiptTakesTheReceiptsRoute_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("bytesPerRow");  // of the raster sent; 0: nothing sent
    // 58 mm is 384 dots, 48 bytes per row; 80 mm is 576 dots, 72 bytes.
    QTest::newRow("Bluetooth, 58 mm: 384 dots")
        << kMpt << true << 58 << "Sent to the printer" << 48;
    QTest::newRow("Bluetooth, 80 mm: 576 dots")
        << kMpt << true << 80 << "Sent to the printer" << 72;
    // An unreachable Bluetooth printer gives the failure notice and does not fall back to the
    // print dialog.
    QTest::newRow("Bluetooth printer switched off: no print dialog instead")
        << kMpt << false << 58
        << "Could not reach the printer — is it switched on, paired and near?" << 0;
    // With no address saved the dialog is used, and `reachable` does not matter.
    QTest::newRow("system printer: the print dialog")
        << QString() << false << 80 << "Sent to the printer" << 0;
  }
  void theTestReceiptTakesTheReceiptsRoute() {
    QFETCH(QString, saved);
    QFETCH(bool, reachable);
    QFETCH(int, paper);
    QFETCH(QString, shown);
    QFETCH(int, bytesPerRow);
    // An empty address saves an empty name as well: the system printer.
    settings->set(saved.toStdString(), saved.isEmpty() ? "" : "MPT-II");
    // The link answers only for addresses in `reachable`.
    if (reachable) link().reachable = {saved};
    link().listed = QList<vk::BtPrinter>{{"MPT-II", kMpt}};
    open();
    waitForSearch();
    // The paper is chosen on the page, and the very next receipt is laid out for it.
    QTest::mouseClick(child<QAbstractButton>(page(), paper == 80 ? "paper80" : "paper58"),
                      Qt::LeftButton);
    QCOMPARE(settings->paper(), paper);

    QTest::mouseClick(button("testReceipt"), Qt::LeftButton);
    // While the receipt is sent, both buttons are disabled.
    QVERIFY(!button("testReceipt")->isEnabled());
    QVERIFY(!button("findPrinters")->isEnabled());
    QTRY_COMPARE(notice(), shown);
    QVERIFY(button("testReceipt")->isEnabled());
    if (bytesPerRow > 0) {
      QCOMPARE(link().received.size(), 1);
      QCOMPARE(link().receivedBy, QStringList({saved}));
      // ESC @, the ESC/POS reset, starts the command stream.
      QVERIFY(link().received.front().startsWith("\x1b\x40"));
      QCOMPARE(rasterBytesPerRow(link().received.front()), bytesPerRow);
    } else {
      QVERIFY(link().received.isEmpty());
    }
    const bool dialogUsed = saved.isEmpty();
    QCOMPARE(dialog().jobs, dialogUsed ? QStringList({"Test"}) : QStringList());
    // The dialog's page format is a roll.
    if (dialogUsed) QVERIFY(dialog().formats.front().isRoll());
  }

  // A picture at 1280 × 800 for looking at: two printers found, a saved one not found.
  void picture() {
    settings->set(kOld.toStdString(), "Old printer");
    link().listed = QList<vk::BtPrinter>{{"MPT-II", kMpt}, {"RPP02N", kNameless}};
    open();
    waitForSearch();
    vk::test::screenshot(window->root.get(), "printer-screen");
  }
};

QTEST_MAIN(PrinterScreenTest)
#include "printer_screen_test.moc"
