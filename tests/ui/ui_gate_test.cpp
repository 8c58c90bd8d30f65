// The first page and what it leads to: loading, onboarding, the home shell, the book switcher
// and the language rebuilds, over a real Ledger.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "fixture.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/home_shell.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/row_button.h"

using vk::test::child;
using Page = vk::ui::Gate::Page;

namespace {

// Returns null unless the ledger holds exactly one book. A test that accidentally makes two books
// therefore fails as well.
const vk::Rec* onlyBook(const vk::Ledger& ledger) {
  const auto books = ledger.books();
  return books.size() == 1 ? books.front() : nullptr;
}

// Reads a key from the book's nested "biz" object. It returns an empty string when "biz" is
// missing or is not an object, so a bad record fails the comparison instead of crashing.
std::string bizField(const vk::Rec& book, const char* key) {
  const vk::Value* biz = book.data.find("biz");
  return biz && biz->object() ? vk::textOf(*biz->object(), key) : std::string();
}

// Looks the English text up with vk::t in the translator's current language, so the expected
// string follows whatever language the test has set.
QString translated(const char* english) {
  return QString::fromStdString(vk::t(english));
}

}  // namespace

class GateTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // window is built from services, so cleanup must reset window before services.
  std::unique_ptr<vk::test::Window> window;

  // Each call builds a new Window over the same services, replacing any earlier one. The default
  // size is 1000 by 900.
  void open(QSize size = {1000, 900}) {
    window = std::make_unique<vk::test::Window>(*services, size);
  }
  Page page() const { return window->gate()->page(); }
  template <typename W>
  W* onPage(const char* name) {
    return window->onPage<W>(name);
  }
  // Clicks the book button and takes the frame's top overlay. dynamic_cast gives null when that
  // overlay is not a BookSwitcher, which the calling test checks.
  vk::ui::BookSwitcher* openSwitcher() {
    QTest::mouseClick(onPage<QAbstractButton>("bookButton"), Qt::LeftButton);
    return dynamic_cast<vk::ui::BookSwitcher*>(window->frame->topOverlay());
  }
  // Collects column 0 of every row for one role. Boolean roles come back as "true" or "false"
  // through QVariant::toString.
  QStringList rowTexts(const vk::ui::BooksModel* model, int role) {
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
      texts << model->index(row, 0).data(role).toString();
    return texts;
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  // The window depends on the services, so it is torn down first.
  void cleanup() {
    window.reset();
    services.reset();
  }

  void showsProgressUntilTheStoreIsLoaded() {
    open();
    // Until the ledger has adopted a document, the gate shows the Loading page.
    QCOMPARE(page(), Page::Loading);
    QVERIFY(onPage<QWidget>("loadingIndicator")->isVisible());
    // Adopting an empty document (no books) moves the gate to Onboarding.
    services->ledger.adopt({});
    QCOMPARE(page(), Page::Onboarding);
    QVERIFY(onPage<QWidget>("startButton")->isVisible());
  }

  // Each row sets the language, the book kind, the typed name and the chosen currency, plus the
  // name the book should get. Empty or blank names fall back to a default that depends on the kind
  // and the language, and surrounding spaces are trimmed.
  void startMakesTheFirstBookAndOpensTheHomeShell_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("business, empty name") << "en"
                                          << "business"
                                          << ""
                                          << "INR"
                                          << "My shop";
    QTest::newRow("name trimmed") << "en"
                                  << "business"
                                  << "  Ravi Stores  "
                                  << "USD"
                                  << "Ravi Stores";
    QTest::newRow("blank name") << "en"
                                << "business"
                                << "   "
                                << "INR"
                                << "My shop";
    QTest::newRow("personal, empty name") << "en"
                                          << "personal"
                                          << ""
                                          << "INR"
                                          << "Personal khata";
    QTest::newRow("hindi business") << "hi"
                                    << "business"
                                    << ""
                                    << "INR"
                                    << "मेरी दुकान";
    QTest::newRow("hindi personal") << "hi"
                                    << "personal"
                                    << ""
                                    << "NPR"
                                    << "निजी खाता";
  }
  void startMakesTheFirstBookAndOpensTheHomeShell() {
    QFETCH(QString, lang);
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, currency);
    QFETCH(QString, expectedName);
    // The language is set before open, so the onboarding page is built in it from the start.
    services->translator.setLang(lang.toStdString());
    services->ledger.adopt({});
    open();

    QTest::mouseClick(onPage<QAbstractButton>(kind == "personal" ? "kindPersonal" : "kindBusiness"),
                      Qt::LeftButton);
    QTest::keyClicks(onPage<QLineEdit>("nameField"), typed);
    auto* currencyBox = onPage<QComboBox>("currencyBox");
    // The currency box starts on INR in every row, before the test picks the row's currency by its
    // code with findData.
    QCOMPARE(currencyBox->currentData().toString(), QString("INR"));
    currencyBox->setCurrentIndex(currencyBox->findData(currency));
    QTest::mouseClick(onPage<QAbstractButton>("startButton"), Qt::LeftButton);

    const vk::Rec* book = onlyBook(services->ledger);
    QVERIFY(book);
    QCOMPARE(QString::fromStdString(book->s("name")), expectedName);
    QCOMPARE(QString::fromStdString(book->s("kind")), kind);
    QCOMPARE(QString::fromStdString(book->s("currency")), currency);
    // The new book also becomes the current one, and the gate moves on to the home shell, which
    // shows the book's name.
    QCOMPARE(services->ledger.cur(), std::optional<std::string>(book->uid));
    QCOMPARE(page(), Page::Home);
    QCOMPARE(onPage<QLabel>("bookName")->text(), expectedName);
  }

  void enterInAFieldStartsLikeTheButton() {
    services->ledger.adopt({});
    open();
    auto* name = onPage<QLineEdit>("nameField");
    name->setFocus();
    QTest::keyClicks(name, "Kirana");
    // Return in the name field starts the book just as the start button does.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(onlyBook(services->ledger));
    QCOMPARE(onlyBook(services->ledger)->s("name"), std::string("Kirana"));
    QCOMPARE(page(), Page::Home);
  }

  // Personal books hide the owner and phone fields. What was typed in them is kept and still
  // saved.
  void personalKindHidesOwnerAndPhoneButStoresWhatWasTyped() {
    services->ledger.adopt({});
    open();
    auto* owner = onPage<QLineEdit>("ownerField");
    auto* phone = onPage<QLineEdit>("phoneField");
    // In the business kind the name field is labelled and filled in for a shop. Switching kinds
    // changes both the label and the placeholder.
    QCOMPARE(onPage<QLabel>("nameLabel")->text(), QString("Business name"));
    QCOMPARE(onPage<QLineEdit>("nameField")->placeholderText(), QString("My shop"));
    QTest::keyClicks(owner, " Asha ");
    QTest::keyClicks(phone, "98450 12345 ");

    auto* business = onPage<QAbstractButton>("kindBusiness");
    auto* personal = onPage<QAbstractButton>("kindPersonal");
    QTest::mouseClick(personal, Qt::LeftButton);
    QVERIFY(personal->isChecked());
    QVERIFY(!business->isChecked());
    QVERIFY(!owner->isVisible());
    QVERIFY(!phone->isVisible());
    QCOMPARE(onPage<QLabel>("nameLabel")->text(), QString("Name of this khata"));
    QCOMPARE(onPage<QLineEdit>("nameField")->placeholderText(), QString("Personal khata"));

    // Switching back shows the owner field with its text unchanged, spaces included. Trimming
    // happens only when the book is saved.
    QTest::mouseClick(business, Qt::LeftButton);
    QVERIFY(owner->isVisible());
    QCOMPARE(owner->text(), QString(" Asha "));
    QTest::mouseClick(personal, Qt::LeftButton);
    QTest::mouseClick(onPage<QAbstractButton>("startButton"), Qt::LeftButton);

    const vk::Rec* book = onlyBook(services->ledger);
    QVERIFY(book);
    QCOMPARE(book->s("kind"), std::string("personal"));
    QCOMPARE(bizField(*book, "owner"), std::string("Asha"));
    // The hidden owner and phone are saved trimmed: the test expects the surrounding spaces typed
    // earlier to be dropped.
    QCOMPARE(bizField(*book, "phone"), std::string("98450 12345"));
  }

  void choosingALanguageRebuildsOnboardingKeepsWhatWasFilledInAndRemembersIt() {
    services->ledger.adopt({});
    open();
    // Keeping the old page widget lets the test prove the page is built anew rather than
    // relabelled in place.
    QWidget* before = window->gate()->pageWidget();
    QTest::mouseClick(onPage<QAbstractButton>("kindPersonal"), Qt::LeftButton);
    QTest::keyClicks(onPage<QLineEdit>("nameField"), "Ravi");
    auto* currencyBox = onPage<QComboBox>("currencyBox");
    currencyBox->setCurrentIndex(currencyBox->findData("USD"));

    auto* languageBox = onPage<QComboBox>("languageBox");
    // The test expects 17 languages, with English first and Hindi at index 1.
    QCOMPARE(languageBox->count(), 17);
    QCOMPARE(languageBox->itemText(0), QString("English"));
    QCOMPARE(languageBox->currentText(), QString("English"));
    const int hindi = languageBox->findData("hi");
    QCOMPARE(hindi, 1);
    languageBox->setCurrentIndex(hindi);
    // QComboBox::setCurrentIndex does not emit activated, and the gate reacts to a user's choice,
    // so the test emits activated itself.
    emit languageBox->activated(hindi);

    QCOMPARE(services->translator.lang(), std::string("hi"));
    // The chosen language is saved in prefs under "app_lang", so it is used again on the next
    // start.
    QCOMPARE(services->prefs.texts.at("app_lang"), std::string("hi"));
    QVERIFY(window->gate()->pageWidget() != before);
    QCOMPARE(page(), Page::Onboarding);
    QCOMPARE(onPage<QAbstractButton>("startButton")->text(), QString("शुरू करें"));
    QCOMPARE(onPage<QLabel>("nameLabel")->text(), QString("इस खाते का नाम"));
    QCOMPARE(onPage<QLineEdit>("nameField")->placeholderText(), QString("निजी खाता"));
    QCOMPARE(
        onPage<QLabel>("closingLine")->text(),
        translated("Works without internet. Sign in any time to back up and use it on your other "
                   "devices."));
    QCOMPARE(onPage<QComboBox>("languageBox")->currentText(), QString("हिंदी"));
    // The rebuilt page carries over the name typed, the kind chosen and the currency picked, while
    // every label is in the new language.
    QCOMPARE(onPage<QLineEdit>("nameField")->text(), QString("Ravi"));
    QVERIFY(onPage<QAbstractButton>("kindPersonal")->isChecked());
    QCOMPARE(onPage<QComboBox>("currencyBox")->currentData().toString(), QString("USD"));
    QCOMPARE(onPage<QComboBox>("currencyBox")->itemText(0), QString("₹  INR — भारतीय रुपया"));
  }

  void homeLanguageMenuSwitchesAndTheWholeWindowIsBuiltAgain() {
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR")}, "b1"));
    open();
    QCOMPARE(page(), Page::Home);
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    // Tab 2 is selected before the switch, so the test can check that the rebuilt shell opens on
    // the same tab.
    shell->selectTab(2);
    // A pushed page and a sheet are open when the language changes.
    shell->openNewBook();
    QCOMPARE(window->frame->depth(), 1);
    auto* button = onPage<QToolButton>("languageButton");
    QCOMPARE(button->text(), QString("EN"));
    QCOMPARE(button->toolTip(), QString("Language"));
    const auto actions = button->menu()->actions();
    QCOMPARE(actions.size(), 17);
    QCOMPARE(actions.at(16)->text(), QString("डोगरी"));
    // Exactly one language is checked: the action whose object name is "language_en".
    for (const QAction* action : actions)
      QCOMPARE(action->isChecked(), action->objectName() == "language_en");

    button->menu()->findChild<QAction*>("language_hi")->trigger();

    QCOMPARE(services->translator.lang(), std::string("hi"));
    QCOMPARE(page(), Page::Home);
    QCOMPARE(window->frame->depth(), 0);
    auto* rebuilt = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    // The home shell is a new widget, not the old one relabelled. It keeps the tab index, and the
    // language button shows the new short label and tooltip.
    QVERIFY(rebuilt != shell);
    QCOMPARE(rebuilt->tabIndex(), 2);
    auto* language = onPage<QToolButton>("languageButton");
    QCOMPARE(language->text(), QString("हिं"));
    QCOMPARE(language->toolTip(), QString("भाषा"));
    QVERIFY(language->menu()->findChild<QAction*>("language_hi")->isChecked());
    QCOMPARE(onPage<QAbstractButton>("tab_cashbook")->text(), QString("रोकड़ बही"));
  }

  void bookSwitcherListsBooksAndSelectsOne() {
    // documentWith takes the books, then the current book's uid, then sharing data. Here only b3
    // is shared, with the role "staff".
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR"),
                                vk::test::bookRec("b2", "asha loans", "personal", "USD"),
                                vk::test::bookRec("b3", "Kirana", "business", "INR")},
                               "b1", vk::test::sharedAs("b3", "staff")));
    open();
    QPointer<vk::ui::BookSwitcher> switcher = openSwitcher();
    QVERIFY(switcher);
    QVERIFY(switcher->isVisible());
    QCOMPARE(child<QLabel>(switcher, "sheetHeading")->text(), QString("Your books"));

    const vk::ui::BooksModel* model = switcher->model();
    // In the store's order of books: by name, ignoring case.
    QCOMPARE(rowTexts(model, Qt::DisplayRole),
             QStringList({"asha loans", "Kirana", "Ravi Stores"}));
    // The summary joins kind and currency with " · ". The shared book adds two more parts, ending
    // in its role label.
    QCOMPARE(
        rowTexts(model, vk::ui::BooksModel::SummaryRole),
        QStringList({"Personal · USD", "Business · INR · Asha Traders · Staff", "Business · INR"}));
    QCOMPARE(rowTexts(model, vk::ui::BooksModel::CurrentRole),
             QStringList({"false", "false", "true"}));
    // The keyboard starts on the current book.
    QCOMPARE(switcher->list()->currentIndex().row(), 2);
    QVERIFY(switcher->list()->hasFocus());

    // Up twice and Enter: the first row.
    QTest::keyClick(switcher->list(), Qt::Key_Up);
    QTest::keyClick(switcher->list(), Qt::Key_Up);
    QTest::keyClick(switcher->list(), Qt::Key_Return);
    QCOMPARE(services->ledger.cur(), std::optional<std::string>("b2"));
    QCOMPARE(onPage<QLabel>("bookName")->text(), QString("asha loans"));
    // The switcher is deleted some time after it closes, so the test waits for the QPointer to
    // clear.
    QTRY_VERIFY(switcher.isNull());
    QCOMPARE(window->frame->overlayCount(), 0);
  }

  void bookSwitcherClosesOnEscapeAndAddABookLeadsOn() {
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR")}, "b1"));
    open();
    auto* switcher = openSwitcher();
    // Escape closes the switcher without changing the current book and gives the focus back to the
    // book button.
    QTest::keyClick(switcher->list(), Qt::Key_Escape);
    QCOMPARE(window->frame->overlayCount(), 0);
    QCOMPARE(services->ledger.cur(), std::optional<std::string>("b1"));
    QVERIFY(onPage<QAbstractButton>("bookButton")->hasFocus());

    switcher = openSwitcher();
    // The add-book row closes the switcher and pushes the page named "bookScreen", taking the
    // depth to 1.
    QTest::mouseClick(switcher->addBookRow(), Qt::LeftButton);
    QCOMPARE(window->frame->overlayCount(), 0);
    QCOMPARE(window->frame->depth(), 1);
    QCOMPARE(window->frame->topPage()->objectName(), QString("bookScreen"));
  }

  void roleOfASharedBookIsShown_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("chipShown");
    QTest::addColumn<QString>("label");
    // A book that is not shared shows no role chip. Each known role shows its label, and the
    // unknown "auditor" falls back to Viewer.
    QTest::newRow("own book") << "" << false << "Owner";
    QTest::newRow("manager") << "manager" << true << "Manager";
    QTest::newRow("staff") << "staff" << true << "Staff";
    QTest::newRow("viewer") << "viewer" << true << "Viewer";
    QTest::newRow("unknown role reads as viewer") << "auditor" << true << "Viewer";
  }
  void roleOfASharedBookIsShown() {
    QFETCH(QString, role);
    QFETCH(bool, chipShown);
    QFETCH(QString, label);
    services->ledger.adopt(vk::test::documentWith(
        {vk::test::bookRec("b1", "Kirana", "business", "INR")}, "b1",
        role.isEmpty() ? vk::Object{} : vk::test::sharedAs("b1", role.toStdString())));
    open();
    auto* chip = onPage<QLabel>("roleLabel");
    QCOMPARE(chip->isVisible(), chipShown);
    // The text is checked only when the chip is shown, since a hidden chip's text is not defined
    // by this test.
    if (chipShown) QCOMPARE(chip->text(), label);
  }

  void losingTheLastBookReturnsToOnboardingAndClosesWhatWasOpen() {
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Kirana", "business", "INR")}, "b1"));
    open();
    QCOMPARE(page(), Page::Home);
    openSwitcher();
    QCOMPARE(window->frame->overlayCount(), 1);
    // Deleting the only book sends the gate back to Onboarding and closes the open switcher along
    // with the home page.
    services->ledger.deleteRecord("b1");
    QCOMPARE(page(), Page::Onboarding);
    QCOMPARE(window->frame->overlayCount(), 0);
    QVERIFY(onPage<QWidget>("startButton")->isVisible());
  }
};

QTEST_MAIN(GateTest)
#include "ui_gate_test.moc"
