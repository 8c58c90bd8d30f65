// Pictures of the entry sheet, the party form, the cashbook and the business profile, written
// to <build>/screenshots for people to look at.
#include <QCalendarWidget>
#include <QPixmap>

#include "forms_fixture.h"
#include "screenshot.h"
#include "ui/screens/book_screen.h"
#include "ui/screens/entry_sheet.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/party_form.h"
#include "ui/widgets/chip_group.h"

using vk::test::child;

// Each slot sets up one screen over a fresh shop and writes a picture named after it. Nothing on
// the screen is compared; the pictures are for looking at.
class FormsScreenshotTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::test::Shop shop;

  // The language is set before the shop and window are built, and the window takes the size given.
  void openShop(const char* lang = "en", QSize size = {1280, 800}) {
    services->translator.setLang(lang);
    shop = vk::test::fillShop(services->ledger);
    window = std::make_unique<vk::test::Window>(*services, size);
  }
  vk::ui::HomeShell* shell() const {
    // Null if the gate is showing some other page.
    return dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
  }
  // Whatever overlay is on top, so type works for the entry sheet and the party form alike.
  QWidget* top() const { return window->frame->topOverlay(); }
  void type(const char* name, const QString& text) {
    QTest::keyClicks(child<QLineEdit>(top(), name), text);
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void entrySheet() {
    openShop();
    // No close callback is passed, since only the picture matters.
    vk::ui::showEntrySheet(window->frame, services->ui, {"gave", std::nullopt, shop.asha});
    type("amountField", "120+45*2");
    type("noteField", "Rice 5 kg, dal 2 kg");
    child<QAbstractButton>(top(), "modeChips_upi")->click();
    vk::test::screenshot(window->root.get(), "entry-sheet");
  }

  void entrySheetAboveTheLimit() {
    openShop();
    vk::ui::showEntrySheet(window->frame, services->ui, {"gave", std::nullopt, shop.asha});
    // A balance of 4,000 plus 1,250 goes past the 5,000 limit, so the warning shows, and the
    // repeat switch is turned on to show its choice as well.
    type("amountField", "1,250");
    child<QAbstractButton>(top(), "repeatSwitch")->click();
    vk::test::screenshot(window->root.get(), "entry-sheet-limit");
  }

  void entrySheetCash() {
    openShop();
    vk::ui::showEntrySheet(window->frame, services->ui, {"out", std::nullopt, std::nullopt});
    type("amountField", "50");
    type("noteField", "Auto to the market");
    child<QAbstractButton>(top(), "modeChips_cash")->click();
    // Category chips are named after the category text.
    child<QAbstractButton>(top(), "categoryChips_Transport")->click();
    vk::test::screenshot(window->root.get(), "entry-sheet-cash");
  }

  void datePicker() {
    openShop();
    vk::ui::showEntrySheet(window->frame, services->ui, {"gave", std::nullopt, shop.asha});
    // The date picker is captured on top of the sheet.
    child<QAbstractButton>(top(), "dueButton")->click();
    vk::test::screenshot(window->root.get(), "date-picker");
  }

  void partyForm() {
    openShop();
    vk::ui::showPartyForm(window->frame, services->ui, {std::nullopt, "customer"});
    type("nameField", "Kiran Provision Store");
    type("phoneField", "98450 12345");
    type("openingField", "2,500");
    // The extra fields only appear after "more details" is pressed.
    child<QAbstractButton>(top(), "moreDetailsButton")->click();
    type("limitField", "10000");
    type("dueDaysField", "30");
    type("cityField", "Hubli");
    type("pinField", "580020");
    type("gstinField", "29AAGCK4321M1Z");
    vk::test::screenshot(window->root.get(), "party-form");
    // A character is appended and Save is pressed; the form is captured again under the error
    // name.
    type("gstinField", "5");
    child<QAbstractButton>(top(), "saveButton")->click();
    vk::test::screenshot(window->root.get(), "party-form-error");
  }

  void cashbook_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QSize>("size");
    // Each row's tag doubles as the picture's file name.
    QTest::newRow("cashbook") << "en" << QSize(1280, 800);
    QTest::newRow("cashbook-hi") << "hi" << QSize(1280, 800);
    QTest::newRow("cashbook-narrow") << "en" << QSize(800, 700);
  }
  void cashbook() {
    QFETCH(QString, lang);
    QFETCH(QSize, size);
    openShop(qPrintable(lang), size);
    // Tab index 2 is the cashbook.
    shell()->selectTab(2);
    vk::test::screenshot(window->root.get(), QTest::currentDataTag());
  }

  void cashbookEmptyDay() {
    openShop();
    shell()->selectTab(2);
    // Two presses step back two days, to the day this picture captures as empty.
    child<QAbstractButton>(shell(), "previousDay")->click();
    child<QAbstractButton>(shell(), "previousDay")->click();
    vk::test::screenshot(window->root.get(), "cashbook-empty-day");
  }

  void bookScreen() {
    openShop();
    // The business details are stored as one nested object under "biz".
    services->ledger.update(shop.book,
                            {{"biz", vk::Object{{"owner", "Mahesh Sharma"},
                                                {"phone", "0836 2345678"},
                                                {"email", "accounts@sharmastore.in"},
                                                {"address", "12, Station Road\nNear Bus Stand"},
                                                {"city", "Hubli"},
                                                {"pin", "580020"},
                                                {"gstin", "29AAGCS1234K1Z"},
                                                {"upi", "sharma@okaxis"}}}});
    vk::ui::showBookScreen(window->frame, services->ui, shop.book);
    vk::test::screenshot(window->root.get(), "book-screen");
    // The book screen is a page rather than an overlay, so Save is found on the top page.
    child<QAbstractButton>(window->frame->topPage(), "saveButton")->click();
    vk::test::screenshot(window->root.get(), "book-screen-error");
  }

  void newBook() {
    openShop();
    // A new-book screen opened from the shell, captured before anything is typed.
    shell()->openNewBook();
    vk::test::screenshot(window->root.get(), "book-screen-new");
  }
};

QTEST_MAIN(FormsScreenshotTest)
#include "ui_forms_screenshot_test.moc"
