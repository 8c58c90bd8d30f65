// The business profile page over a real store: the GSTIN with its check character and the state
// it names, the UPI ID and PIN code rules, a new book that becomes the current one, an edit that
// keeps the profile's other keys, "Add a book" from the book switcher, and who may open it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "forms_fixture.h"
#include "ui/frame/page.h"
#include "ui/screens/book_screen.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/home_shell.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/row_button.h"

using vk::test::child;

// Each test slot gets a fresh Services from init, fills a shop with fillShop and opens a Window
// over it. cleanup tears both down, so no store state passes from one test to the next.
class BookScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  // Uids of the records fillShop wrote. The book uid is what every profile check reads back.
  vk::test::Shop shop;

  vk::Ledger& ledger() const { return services->ledger; }
  // Must run before the other helpers. It seeds the store with the given role and only then builds
  // the window, so the window opens over the filled store. The default role, owner, may open the
  // profile.
  void openShop(const std::string& role = "owner") {
    shop = vk::test::fillShop(ledger(), role);
    window = std::make_unique<vk::test::Window>(*services);
  }
  // Null whenever the top page is anything but the book screen. After a successful save closes the
  // page, `!page()` is how the tests see that it saved; a refused save leaves it non-null.
  QWidget* page() const {
    QWidget* top = window->frame->topPage();
    return top && top->objectName() == QString("bookScreen") ? top : nullptr;
  }
  QLineEdit* field(const char* name) const { return child<QLineEdit>(page(), name); }
  // Clears first so the typed text replaces what fillShop put there, such as the seeded UPI ID,
  // instead of being appended to it.
  void type(const char* name, const QString& text) {
    field(name)->clear();
    QTest::keyClicks(field(name), text);
  }
  void click(const char* name) {
    QTest::mouseClick(child<QAbstractButton>(page(), name), Qt::LeftButton);
  }
  QString shownError() const { return child<vk::ui::ErrorLine>(page(), "errorText")->error(); }
  // Reads the profile object stored under "biz" on the book record. It gives an empty Object when
  // the key is missing or is not an object, so textOf on it finds nothing instead of failing.
  vk::Object biz() const {
    const vk::Value* value = ledger().get(shop.book)->data.find("biz");
    return value && value->object() ? *value->object() : vk::Object{};
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  // The window is released before the services because it was built over them and must not outlive
  // the store it reads.
  void cleanup() {
    window.reset();
    services.reset();
  }

  void theGstinIsCheckedAndNamesTheState() {
    openShop();
    // With a book uid this opens the edit form; with std::nullopt, as in the role test, it opens a
    // new book instead.
    vk::ui::showBookScreen(window->frame, services->ui, shop.book);
    QVERIFY(page());
    QCOMPARE(child<vk::ui::PageHeader>(page(), "appBar")->title(), QString("Business profile"));
    QCOMPARE(QApplication::focusWidget(), field("nameField"));
    // A wrong check character: refused, nothing written.
    QTest::keyClicks(field("gstinField"), "07aaaaa1111b2z3");
    // Typed in lower case, the field shows it in capitals, and the leading 07 already picks the
    // state below.
    QCOMPARE(field("gstinField")->text(), QString("07AAAAA1111B2Z3"));
    auto* state = child<QComboBox>(page(), "stateBox");
    QCOMPARE(state->currentText(), QString("07 · Delhi"));  // the state is read as it is typed
    // The book's ts before the refused save; an unchanged ts afterwards shows nothing was written.
    const std::int64_t ts = ledger().get(shop.book)->ts;
    click("saveButton");
    QVERIFY(page());
    QCOMPARE(shownError(),
             QString("That GSTIN does not look right — 15 characters, check each one"));
    // Focus moves to the field that failed, so it can be corrected at once.
    QCOMPARE(QApplication::focusWidget(), field("gstinField"));
    QCOMPARE(ledger().get(shop.book)->ts, ts);

    // The right one is saved with its state, in capitals, with the other profile keys.
    field("gstinField")->backspace();
    // Dropping the last character and typing v gives 07AAAAA1111B2ZV, which passes the check; the
    // field capitalises the v.
    QTest::keyClicks(field("gstinField"), "v");
    QTest::keyClicks(child<QPlainTextEdit>(page(), "addressField"), "12, Station Road");
    click("saveButton");
    QVERIFY(!page());
    // The owner and UPI values checked below were not touched on this form. They come from
    // fillShop and must survive the save.
    const vk::Object profile = biz();
    QCOMPARE(vk::textOf(profile, "gstin"), std::string("07AAAAA1111B2ZV"));
    QCOMPARE(vk::textOf(profile, "state"), std::string("07"));
    QCOMPARE(vk::textOf(profile, "address"), std::string("12, Station Road"));
    QCOMPARE(vk::textOf(profile, "owner"), std::string("Mahesh Sharma"));
    QCOMPARE(vk::textOf(profile, "upi"), std::string("sharma@okaxis"));
    // Every key of the profile is written, the empty ones as "".
    for (const char* key :
         {"owner", "phone", "email", "address", "gstin", "upi", "city", "pin", "state"})
      QVERIFY2(profile.contains(key), key);
  }

  // Rows with an empty error expect the save to close the page; the others expect it to stay open
  // showing that message.
  void upiAndPinCodeRules_data() {
    QTest::addColumn<QString>("upi");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("error");  // "" when it saves
    const QString upiError("That UPI ID does not look right (example: name@okbank)");
    const QString pinError("A PIN code is 6 digits");
    // Spaces around the UPI ID are trimmed before it is checked and stored.
    QTest::newRow("both right") << " ravi.k-1@okicici "
                                << "580020"
                                << "";
    // Both fields are optional: empty values save.
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
    QTest::newRow("one letter after the @") << "ravi@o"
                                            << "" << upiError;
    QTest::newRow("a digit after the @") << "ravi@ok1"
                                         << "" << upiError;
    QTest::newRow("one character before the @") << "r@okaxis"
                                                << "" << upiError;
    QTest::newRow("a symbol before the @") << "r$vi@okaxis"
                                           << "" << upiError;
    QTest::newRow("no @") << "ravi"
                          << "" << upiError;
    QTest::newRow("PIN code starting with 0") << ""
                                              << "012345" << pinError;
    QTest::newRow("PIN code of five digits") << ""
                                             << "58002" << pinError;
    // Both values are wrong here, yet only the UPI message shows, so the UPI ID is checked before
    // the PIN code.
    QTest::newRow("the UPI ID is checked first") << "x"
                                                 << "0" << upiError;
  }
  void upiAndPinCodeRules() {
    QFETCH(QString, upi);
    QFETCH(QString, pin);
    QFETCH(QString, error);
    openShop();
    vk::ui::showBookScreen(window->frame, services->ui, shop.book);
    type("upiField", upi);
    type("pinField", pin);
    click("saveButton");
    if (!error.isEmpty()) {
      QVERIFY(page());
      QCOMPARE(shownError(), error);
      // On a refused save, the UPI ID seeded by fillShop is still in the store.
      QCOMPARE(vk::textOf(biz(), "upi"), std::string("sharma@okaxis"));
      return;
    }
    QVERIFY(!page());
    // The stored UPI is the trimmed text: " ravi.k-1@okicici " is saved as "ravi.k-1@okicici".
    QCOMPARE(vk::textOf(biz(), "upi"), upi.trimmed().toStdString());
    QCOMPARE(vk::textOf(biz(), "pin"), pin.toStdString());
  }

  void aNewBookBecomesTheCurrentBook() {
    openShop();
    // Once the window opens over a filled shop, the gate's page is the home shell. The book
    // switcher then opens as an overlay on the frame, not as a page.
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    shell->openBookSwitcher();
    auto* switcher = dynamic_cast<vk::ui::BookSwitcher*>(window->frame->topOverlay());
    QVERIFY(switcher);
    QTest::mouseClick(switcher->addBookRow(), Qt::LeftButton);
    QVERIFY(page());
    QCOMPARE(child<vk::ui::PageHeader>(page(), "appBar")->title(), QString("Add a book"));
    // A new book starts as a business in the current book's currency, with nothing filled in.
    QVERIFY(child<QAbstractButton>(page(), "kindChoice_business")->isChecked());
    // INR because fillShop's book uses it: a new book takes the current book's currency.
    QCOMPARE(child<QComboBox>(page(), "currencyBox")->currentData().toString(), QString("INR"));
    QCOMPARE(field("upiField")->text(), QString());
    QCOMPARE(field("upiField")->placeholderText(), QString("name@okbank"));

    // Saving with no name is refused. The name field's accessible name then follows the chosen
    // kind.
    click("saveButton");
    QCOMPARE(shownError(), QString("Enter a name"));
    QCOMPARE(field("nameField")->accessibleName(), QString("Business name"));
    click("kindChoice_personal");
    QCOMPARE(field("nameField")->accessibleName(), QString("Name of this khata"));
    // For a personal book the business section is hidden.
    QVERIFY(!child<QWidget>(page(), "businessFields")->isVisible());
    // Leading and trailing spaces are trimmed, so the book is stored as "Family loans".
    type("nameField", "  Family loans  ");
    auto* currency = child<QComboBox>(page(), "currencyBox");
    currency->setCurrentIndex(currency->findData(QString("USD")));
    QCOMPARE(currency->currentText(), QString("$  USD — US Dollar"));
    field("nameField")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field("nameField"), Qt::Key_Return);  // Enter in a field saves

    QVERIFY(!page());
    // ledger().book() is the current book. Its uid differing from shop.book shows that the new
    // book became current, and books() now counts the old one and the new one.
    const vk::Rec* book = ledger().book();
    QVERIFY(book && book->uid != shop.book);
    QCOMPARE(book->s("name"), std::string("Family loans"));
    QCOMPARE(book->s("kind"), std::string("personal"));
    QCOMPARE(book->s("currency"), std::string("USD"));
    QCOMPARE(book->s("symbol"), std::string("$"));
    QCOMPARE(ledger().books().size(), std::size_t(2));
  }

  void aPersonalBookKeepsItsBusinessDetails() {
    openShop();
    // Seeds a profile with a valid GSTIN, an invalid PIN code and a "logo" key the form has no
    // field for, to see what survives a switch to personal.
    ledger().update(
        shop.book,
        {{"biz", vk::Object{{"gstin", "07AAAAA1111B2ZV"}, {"pin", "bad"}, {"logo", "kept.png"}}}});
    vk::ui::showBookScreen(window->frame, services->ui, shop.book);
    click("kindChoice_personal");
    auto* currency = child<QComboBox>(page(), "currencyBox");
    currency->setCurrentIndex(currency->findData(QString("KWD")));
    click("saveButton");  // the hidden PIN code is kept, not checked
    QVERIFY(!page());
    const vk::Rec* book = ledger().get(shop.book);
    QCOMPARE(book->s("kind"), std::string("personal"));
    // KWD shows its code as its symbol, unlike USD, which shows "$".
    QCOMPARE(book->s("symbol"), std::string("KWD"));
    QCOMPARE(vk::textOf(biz(), "gstin"), std::string("07AAAAA1111B2ZV"));
    // "bad" survives because hidden business fields are not validated. logo survives because the
    // save keeps the keys it does not edit.
    QCOMPARE(vk::textOf(biz(), "pin"), std::string("bad"));
    QCOMPARE(vk::textOf(biz(), "logo"), std::string("kept.png"));
  }

  void onlyOwnersAndManagersOpenTheProfile_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("opens");
    QTest::newRow("owner") << "owner" << true;
    QTest::newRow("manager") << "manager" << true;
    QTest::newRow("staff") << "staff" << false;
    QTest::newRow("viewer") << "viewer" << false;
  }
  void onlyOwnersAndManagersOpenTheProfile() {
    QFETCH(QString, role);
    QFETCH(bool, opens);
    openShop(role.toStdString());
    vk::ui::showBookScreen(window->frame, services->ui, shop.book);
    // Staff and viewers get no page, so page() stays null.
    QCOMPARE(page() != nullptr, opens);
    // Anyone may add a book of their own.
    if (!opens) {
      // std::nullopt asks for a new book, which every role may open.
      vk::ui::showBookScreen(window->frame, services->ui, std::nullopt);
      QVERIFY(page());
    }
  }
};

QTEST_MAIN(BookScreenTest)
#include "ui_book_screen_test.moc"
