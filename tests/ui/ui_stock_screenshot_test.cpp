// Pictures of the stock list, an item's sheet, the stock dialog and the item form in a kirana
// shop's book, written to <build>/screenshots for people to look at. The list sits in the home
// shell's page area under the Bills tab, where the bills area will hold it.
#include <QAbstractButton>
#include <QLineEdit>
#include <QStackedWidget>

#include "fixture.h"
#include "screenshot.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/item_form.h"
#include "ui/screens/item_sheet.h"
#include "ui/screens/stock_list.h"

using vk::Object;
using vk::test::bookRec;
using vk::test::child;

namespace {

// One item of the shop, held as the strings handed to Ledger::addItem. The barcode is empty for
// loose goods.
struct ShopItem {
  const char* name;
  const char* rate;
  const char* buy;
  const char* unit;
  const char* gst;
  const char* hsn;
  const char* opening;
  const char* low;
  const char* barcode;
};

// Some items start at or below their low mark (Colgate 3 under 6, Good Knight 4 at 4, Surf 2 under
// 5), so the list shows low stock. Toor Dal opens at a fraction.
const ShopItem kItems[] = {
    {"Aashirvaad Atta 5 kg", "265", "240", "pcs", "5.0", "1101", "14", "5", "8901725181222"},
    {"Amul Butter 500 g", "275", "262", "pcs", "12.0", "0405", "8", "4", "8901262010016"},
    {"Basmati Rice (loose)", "110", "92", "kg", "0.0", "1006", "150", "25", ""},
    {"Cadbury Dairy Milk 50 g", "50", "42", "pcs", "18.0", "1806", "60", "20", "7622201762196"},
    {"Coca-Cola 750 ml", "40", "33", "pcs", "40.0", "2202", "48", "12", "8901764012273"},
    {"Colgate Strong Teeth 200 g", "118", "101", "pcs", "18.0", "3306", "3", "6", "8901314010322"},
    {"Eggs", "84", "72", "dozen", "0.0", "0407", "10", "3", ""},
    {"Fortune Sunflower Oil 1 l", "165", "149", "pcs", "5.0", "1512", "36", "12", "8906007280122"},
    {"Good Knight Refill", "85", "72", "pcs", "18.0", "3808", "4", "4", "8901023012754"},
    {"Parle-G 800 g", "90", "80", "pcs", "18.0", "1905", "30", "10", "8901719110146"},
    {"Surf Excel Easy Wash 1 kg", "140", "124", "pcs", "18.0", "3402", "2", "5", "8901030704710"},
    {"Tata Salt 1 kg", "28", "24", "pcs", "0.0", "2501", "80", "20", "8904043901015"},
    {"Toor Dal", "160", "138", "kg", "0.0", "0713", "42.5", "10", ""},
};

}  // namespace

// Fills one shop book through the Ledger and places the stock list in the home shell. It then
// saves pictures of the list and of the overlays opened from it.
class StockScreenshotTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::ui::StockScreen* screen = nullptr;
  std::string atta;
  std::string cola;

  // A bill line in which unit, GST and HSN are fixed; only item, name, quantity and rate vary.
  vk::Value line(const std::string& item, const char* name, const char* qty, const char* rate) {
    return Object{{"item", item}, {"name", name}, {"qty", qty},   {"unit", "pcs"},
                  {"rate", rate}, {"gst", "5"},   {"hsn", "1101"}};
  }

  // The shop, its items and a fortnight of bills, then the stock list under the Bills tab.
  void openShop(const char* lang = "en") {
    // The language is set before the window is made, as in the other picture tests.
    services->translator.setLang(lang);
    services->ledger.adopt(
        vk::test::documentWith({bookRec("b1", "Sharma General Store", "business", "INR")}, "b1"));
    vk::Ledger& ledger = services->ledger;
    for (const ShopItem& stocked : kItems) {
      const std::string uid = ledger.addItem({{"name", stocked.name},
                                              {"rate", stocked.rate},
                                              {"buy", stocked.buy},
                                              {"unit", stocked.unit},
                                              {"gst", stocked.gst},
                                              {"hsn", stocked.hsn},
                                              {"opening", stocked.opening},
                                              {"low", stocked.low},
                                              {"barcode", stocked.barcode}});
      // Comparing through std::string compares the text; comparing the two char pointers would
      // compare addresses.
      if (stocked.name == std::string("Aashirvaad Atta 5 kg")) atta = uid;
      if (stocked.name == std::string("Coca-Cola 750 ml")) cola = uid;
    }
    // A paid purchase of 20 at 240, so the amount paid equals the total of 4800.
    ledger.saveBill({{"type", "purchase"},
                     {"no", "PUR-0004"},
                     {"date", "2024-03-08"},
                     {"lines", vk::Array{line(atta, "Aashirvaad Atta 5 kg", "20", "240")}},
                     {"paid", "4800"}});
    // Four unpaid sales of 4, 6, 2 and 1 at 265. With the two adjustments below, the atta count
    // comes to 14 + 20 − 13 − 1 + 2 = 22.
    const char* sales[][3] = {{"INV-0112", "2024-03-12", "4"},
                              {"INV-0127", "2024-03-15", "6"},
                              {"INV-0131", "2024-03-18", "2"},
                              {"INV-0139", "2024-03-19", "1"}};
    for (const auto& [no, date, qty] : sales)
      ledger.saveBill({{"type", "sale"},
                       {"no", no},
                       {"date", date},
                       {"lines", vk::Array{line(atta, "Aashirvaad Atta 5 kg", qty, "265")}},
                       {"paid", "0"}});
    ledger.adjustStock(atta, "Torn bag", -1);
    ledger.adjustStock(atta, "Shelf count", 2);

    window = std::make_unique<vk::test::Window>(*services, QSize(1280, 800));
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    // Index 1 is the Bills tab of a business book. The stock screen is parented to the tab pages,
    // added and made current, so it fills the page area.
    shell->selectTab(1);
    auto* pages = child<QStackedWidget>(shell, "tabPages");
    screen = new vk::ui::StockScreen(services->ui, pages);
    pages->addWidget(screen);
    pages->setCurrentWidget(screen);
    // QTRY is needed because the page shows only once the event loop runs.
    QTRY_VERIFY(screen->isVisible());
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    // The screen is a child of the tab pages and goes with the window, so only the pointer is
    // cleared.
    screen = nullptr;
    window.reset();
    services.reset();
  }

  void stockList_data() {
    QTest::addColumn<QString>("lang");
    // The tag names the picture, and the second row is in Hindi.
    QTest::newRow("stock-list") << "en";
    QTest::newRow("stock-list-hi") << "hi";
  }
  void stockList() {
    QFETCH(QString, lang);
    openShop(qPrintable(lang));
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void lowStockAndAnUnknownScan() {
    openShop();
    // The chip filters the list to low stock. The code scanned matches no item in kItems, so the
    // owner's list offers to add it.
    child<QAbstractButton>(screen, "lowStockChip")->click();
    screen->searchField()->setFocus();
    screen->openBarcode("8901058000290");
    vk::test::screenshot(window->root.get(), "stock-list-low-unknown-scan");
  }

  void itemSheet() {
    openShop();
    vk::ui::showItemSheet(screen, services->ui, atta);
    vk::test::screenshot(window->root.get(), "item-sheet");
    // The stock-out dialog opens over the sheet, and the 2 goes into the widget that has focus,
    // the dialog's quantity field.
    vk::ui::showStockDialog(window->frame->topOverlay(), services->ui, atta,
                            vk::ui::StockDirection::Out);
    QTest::keyClicks(QApplication::focusWidget(), "2");
    vk::test::screenshot(window->root.get(), "stock-out-dialog");
  }

  void itemForm() {
    openShop();
    // Editing Coca-Cola: the options are the item's uid, a name and a barcode for a new item, and
    // the last two are left empty here.
    vk::ui::showItemForm(screen, services->ui, {cola, {}, {}});
    vk::test::screenshot(window->root.get(), "item-form-edit");
  }

  void newItemForm() {
    openShop();
    // A new item with the scanned barcode filled in. The focus is in the name field, and the name
    // is typed in lower case.
    vk::ui::showItemForm(screen, services->ui, {std::nullopt, {}, "8901058000290"});
    QTest::keyClicks(QApplication::focusWidget(), "maggi noodles 70 g");
    // The code of another item, to show the refusal.
    child<QLineEdit>(window->frame->topOverlay(), "barcodeField")->setText("8901725181222");
    // The save is refused, and the picture shows the refusal.
    QTest::mouseClick(child<QAbstractButton>(window->frame->topOverlay(), "saveItemButton"),
                      Qt::LeftButton);
    vk::test::screenshot(window->root.get(), "item-form-new");
  }
};

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(StockScreenshotTest)
#include "ui_stock_screenshot_test.moc"
