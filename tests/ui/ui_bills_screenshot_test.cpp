// Pictures of the bill screens at 1280×800, written to <build>/screenshots for people to look at:
// the bills list, a sale with IGST, a credit note, the editor with lines, the line sheet and the
// party picker.
#include <QLineEdit>
#include <QPixmap>

#include "bills_fixture.h"
#include "screenshot.h"
#include "ui/frame/overlay.h"
#include "ui/screens/bill_editor.h"
#include "ui/screens/bill_editor_page.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/home_shell.h"

using vk::test::Shop;

// Opens a store that the fixture fills, moves the window to one bill screen and writes a picture
// of it through vk::test::screenshot, one test function per screen. The data-driven tests name
// each picture after the row's data tag, and the others pass a fixed name. Each test gets fresh
// services in init, and cleanup drops the window before the services it was built on.
class BillsScreenshotTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  Shop shop;

  // The language is set before the shop and window are made, so every widget is built in that
  // language.
  void open(const char* lang = "en") {
    services->translator.setLang(lang);
    shop = vk::test::openShopWithBills(services->ledger);
    window = std::make_unique<vk::test::Window>(*services);
  }
  // Stops the run when the number is missing, so no picture of a wrong screen is written.
  std::string uidOf(const std::string& no) {
    for (const vk::Rec* bill : services->ledger.bills())
      if (bill->s("no") == no) return bill->uid;
    qFatal("no bill %s", no.c_str());
  }
  // The tab is found by the position of its key in tabKeys.
  void showBillsTab() {
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    shell->selectTab(int(shell->tabKeys().indexOf("bills")));
  }
  vk::ui::BillEditorPage* editor() const {
    auto* page = dynamic_cast<vk::ui::BillEditorPage*>(window->frame->topPage());
    if (!page) qFatal("the editor is not shown");
    return page;
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  // The same list in English and in Hindi; each row's tag becomes the picture's name.
  void billsList_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("bills-list") << "en";
    QTest::newRow("bills-list-hi") << "hi";
  }
  void billsList() {
    QFETCH(QString, lang);
    open(qPrintable(lang));
    showBillsTab();
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  // One picture per bill: a sale with IGST, a credit note and a cash sale.
  void billView_data() {
    QTest::addColumn<QString>("no");
    QTest::newRow("bill-view-igst") << "INV-0002";
    QTest::newRow("bill-view-credit-note") << "CN-0001";
    QTest::newRow("bill-view-cash-sale") << "INV-0003";
  }
  void billView() {
    QFETCH(QString, no);
    open();
    vk::ui::showBillView(window->frame, services->ui, uidOf(no.toStdString()));
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void editorWithLines() {
    open();
    vk::ui::BillEditorRequest request;
    request.editUid = uidOf("INV-0002");
    // Editing an existing bill, so the picture shows filled lines.
    vk::ui::showBillEditor(window->frame, services->ui, request);
    vk::test::screenshot(window->root.get(), "bill-editor");
  }

  void newBillEditor() {
    open();
    // An empty request gives a blank new bill.
    vk::ui::showBillEditor(window->frame, services->ui, {});
    vk::test::screenshot(window->root.get(), "bill-editor-new");
  }

  void lineSheet() {
    open();
    vk::ui::BillEditorRequest request;
    // The party is chosen first, so the sheet opens over an editor that already has a party.
    request.party = shop.ravi;
    vk::ui::showBillEditor(window->frame, services->ui, request);
    editor()->openLineSheet();
    auto* item = vk::test::child<QLineEdit>(window->frame->topOverlay(), "itemField");
    // A partial name is typed so the picture shows the sheet in the middle of a search.
    QTest::keyClicks(item, "ri");
    vk::test::screenshot(window->root.get(), "line-sheet");
  }

  void partyPicker() {
    open();
    vk::ui::showBillEditor(window->frame, services->ui, {});
    editor()->openPartyPicker();
    vk::test::screenshot(window->root.get(), "party-picker");
  }
};

QTEST_MAIN(BillsScreenshotTest)
#include "ui_bills_screenshot_test.moc"
