// The first page and what it leads to: loading, onboarding, the home shell, the book switcher
// and the language menus, over a real Ledger.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "fixture.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/gate.h"

using vk::test::child;
using Page = vk::ui::Gate::Page;

namespace {

vk::StoredDocument documentWith(std::vector<vk::Rec> books, std::string current,
                                vk::Object shared = {}) {
  vk::StoredDocument doc;
  for (vk::Rec& book : books) doc.recs.push_back(std::make_unique<vk::Rec>(std::move(book)));
  doc.cur = std::move(current);
  doc.shared = std::move(shared);
  return doc;
}

const vk::Rec* onlyBook(const vk::Ledger& ledger) {
  const auto books = ledger.books();
  return books.size() == 1 ? books.front() : nullptr;
}

std::string bizField(const vk::Rec& book, const char* key) {
  const vk::Value* biz = book.data.find("biz");
  return biz && biz->object() ? vk::textOf(*biz->object(), key) : std::string();
}

}  // namespace

class GateTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::ui::Gate> gate;

  void openGate() {
    gate = std::make_unique<vk::ui::Gate>(services->ledger, services->translator);
    gate->resize(1000, 900);
    gate->show();
  }
  // Looks inside the page on show: a page just replaced may not be deleted yet.
  template <typename W>
  W* onPage(const char* name) {
    return child<W>(gate->pageWidget(), name);
  }
  vk::ui::BookSwitcher* openSwitcher() {
    QTest::mouseClick(onPage<QAbstractButton>("bookButton"), Qt::LeftButton);
    auto* switcher = onPage<vk::ui::BookSwitcher>("bookSwitcher");
    return switcher;
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    gate.reset();
    services.reset();
  }

  void showsProgressUntilTheStoreIsLoaded() {
    openGate();
    QCOMPARE(gate->page(), Page::Loading);
    QVERIFY(onPage<QWidget>("loadingIndicator")->isVisible());
    services->ledger.adopt({});
    QCOMPARE(gate->page(), Page::Onboarding);
    QVERIFY(onPage<QWidget>("startButton")->isVisible());
  }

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
    services->translator.setLang(lang.toStdString());
    services->ledger.adopt({});
    openGate();

    QTest::mouseClick(onPage<QAbstractButton>(kind == "personal" ? "kindPersonal" : "kindBusiness"),
                      Qt::LeftButton);
    QTest::keyClicks(onPage<QLineEdit>("nameField"), typed);
    auto* currencyBox = onPage<QComboBox>("currencyBox");
    QCOMPARE(currencyBox->currentData().toString(), QString("INR"));
    currencyBox->setCurrentIndex(currencyBox->findData(currency));
    QTest::mouseClick(onPage<QAbstractButton>("startButton"), Qt::LeftButton);

    const vk::Rec* book = onlyBook(services->ledger);
    QVERIFY(book);
    QCOMPARE(QString::fromStdString(book->s("name")), expectedName);
    QCOMPARE(QString::fromStdString(book->s("kind")), kind);
    QCOMPARE(QString::fromStdString(book->s("currency")), currency);
    QCOMPARE(services->ledger.cur(), std::optional<std::string>(book->uid));
    QCOMPARE(gate->page(), Page::Home);
    QCOMPARE(onPage<QLabel>("bookName")->text(), expectedName);
  }

  void personalKindHidesOwnerAndPhoneButStoresWhatWasTyped() {
    services->ledger.adopt({});
    openGate();
    auto* owner = onPage<QLineEdit>("ownerField");
    auto* phone = onPage<QLineEdit>("phoneField");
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

    QTest::mouseClick(business, Qt::LeftButton);
    QVERIFY(owner->isVisible());
    QCOMPARE(owner->text(), QString(" Asha "));
    QTest::mouseClick(personal, Qt::LeftButton);
    QTest::mouseClick(onPage<QAbstractButton>("startButton"), Qt::LeftButton);

    const vk::Rec* book = onlyBook(services->ledger);
    QVERIFY(book);
    QCOMPARE(book->s("kind"), std::string("personal"));
    QCOMPARE(bizField(*book, "owner"), std::string("Asha"));
    QCOMPARE(bizField(*book, "phone"), std::string("98450 12345"));
  }

  void choosingALanguageRetranslatesOnboardingAndKeepsWhatWasFilledIn() {
    services->ledger.adopt({});
    openGate();
    QWidget* before = gate->pageWidget();
    QTest::mouseClick(onPage<QAbstractButton>("kindPersonal"), Qt::LeftButton);
    QTest::keyClicks(onPage<QLineEdit>("nameField"), "Ravi");
    auto* currencyBox = onPage<QComboBox>("currencyBox");
    currencyBox->setCurrentIndex(currencyBox->findData("USD"));

    auto* languageBox = onPage<QComboBox>("languageBox");
    QCOMPARE(languageBox->count(), 17);
    QCOMPARE(languageBox->itemText(0), QString("English"));
    QCOMPARE(languageBox->currentText(), QString("English"));
    const int hindi = languageBox->findData("hi");
    QCOMPARE(hindi, 1);
    languageBox->setCurrentIndex(hindi);
    emit languageBox->activated(hindi);

    QCOMPARE(services->translator.lang(), std::string("hi"));
    QVERIFY(gate->pageWidget() != before);
    QCOMPARE(gate->page(), Page::Onboarding);
    QCOMPARE(onPage<QAbstractButton>("startButton")->text(), QString("शुरू करें"));
    QCOMPARE(onPage<QLabel>("nameLabel")->text(), QString("इस खाते का नाम"));
    QCOMPARE(onPage<QLineEdit>("nameField")->placeholderText(), QString("निजी खाता"));
    QCOMPARE(onPage<QLabel>("closingLine")->text(),
             QString("इंटरनेट के बिना चलता है। बैकअप और दूसरे डिवाइस के लिए कभी भी साइन इन करें।"));
    QCOMPARE(onPage<QComboBox>("languageBox")->currentText(), QString("हिंदी"));
    QCOMPARE(onPage<QLineEdit>("nameField")->text(), QString("Ravi"));
    QVERIFY(onPage<QAbstractButton>("kindPersonal")->isChecked());
    QCOMPARE(onPage<QComboBox>("currencyBox")->currentData().toString(), QString("USD"));
    // Texts the catalogue lacks stay in English; currency names go through the lookup too.
    QCOMPARE(onPage<QComboBox>("currencyBox")->itemText(0), QString("₹  INR — भारतीय रुपया"));
    QCOMPARE(onPage<QComboBox>("currencyBox")->itemText(10), QString("$  USD — US Dollar"));
  }

  void homeLanguageMenuListsEveryLanguageAndSwitches() {
    services->ledger.adopt(
        documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR")}, "b1"));
    openGate();
    QCOMPARE(gate->page(), Page::Home);
    auto* button = onPage<QToolButton>("languageButton");
    QCOMPARE(button->text(), QString("EN"));
    QCOMPARE(button->toolTip(), QString("Language"));
    const auto actions = button->menu()->actions();
    QCOMPARE(actions.size(), 17);
    QCOMPARE(actions.at(16)->text(), QString("डोगरी"));
    for (const QAction* action : actions)
      QCOMPARE(action->isChecked(), action->objectName() == "language_en");

    button->menu()->findChild<QAction*>("language_hi")->trigger();

    QCOMPARE(services->translator.lang(), std::string("hi"));
    QCOMPARE(gate->page(), Page::Home);
    auto* rebuilt = onPage<QToolButton>("languageButton");
    QCOMPARE(rebuilt->text(), QString("हिं"));
    QCOMPARE(rebuilt->toolTip(), QString("भाषा"));
    QVERIFY(rebuilt->menu()->findChild<QAction*>("language_hi")->isChecked());
    QCOMPARE(onPage<QLabel>("bookKind")->text(), QString("व्यापार"));
  }

  void bookSwitcherListsBooksAndSelectsOne() {
    services->ledger.adopt(documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR"),
                                         vk::test::bookRec("b2", "asha loans", "personal", "USD")},
                                        "b1"));
    openGate();
    QPointer<vk::ui::BookSwitcher> switcher = openSwitcher();
    QVERIFY(switcher->isVisible());
    QCOMPARE(child<QLabel>(switcher, "switcherHeading")->text(), QString("Your books"));

    const auto rows = switcher->findChildren<QAbstractButton*>("bookRow");
    QCOMPARE(rows.size(), 2);
    // In the store's order of books: by name, ignoring case.
    QCOMPARE(child<QLabel>(rows[0], "bookRowName")->text(), QString("asha loans"));
    QCOMPARE(child<QLabel>(rows[0], "bookRowSummary")->text(), QString("Personal · USD"));
    QCOMPARE(child<QLabel>(rows[1], "bookRowName")->text(), QString("Ravi Stores"));
    QCOMPARE(child<QLabel>(rows[1], "bookRowSummary")->text(), QString("Business · INR"));
    QVERIFY(child<QLabel>(rows[0], "bookRowCheck")->pixmap().isNull());
    QVERIFY(!child<QLabel>(rows[1], "bookRowCheck")->pixmap().isNull());

    QTest::mouseClick(rows[0], Qt::LeftButton);
    QCOMPARE(services->ledger.cur(), std::optional<std::string>("b2"));
    QCOMPARE(onPage<QLabel>("bookName")->text(), QString("asha loans"));
    QCOMPARE(onPage<QLabel>("bookKind")->text(), QString("Personal"));
    QCOMPARE(onPage<QLabel>("bookCurrency")->text(), QString("$  USD — US Dollar"));
    QTRY_VERIFY(switcher.isNull());
  }

  void roleOfASharedBookIsShown_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("chipShown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("summary");
    QTest::newRow("own book") << "" << false << "Owner"
                              << "Business · INR";
    QTest::newRow("manager") << "manager" << true << "Manager"
                             << "Business · INR · Asha Traders · Manager";
    QTest::newRow("staff") << "staff" << true << "Staff"
                           << "Business · INR · Asha Traders · Staff";
    QTest::newRow("viewer") << "viewer" << true << "Viewer"
                            << "Business · INR · Asha Traders · Viewer";
    QTest::newRow("unknown role reads as viewer") << "auditor" << true << "Viewer"
                                                  << "Business · INR · Asha Traders · Viewer";
  }
  void roleOfASharedBookIsShown() {
    QFETCH(QString, role);
    QFETCH(bool, chipShown);
    QFETCH(QString, label);
    QFETCH(QString, summary);
    vk::Object shared;
    if (!role.isEmpty())
      shared.set(
          "b1", vk::Object{
                    {"owner", "u9"}, {"owner_name", "Asha Traders"}, {"role", role.toStdString()}});
    services->ledger.adopt(documentWith({vk::test::bookRec("b1", "Kirana", "business", "INR")},
                                        "b1", std::move(shared)));
    openGate();

    auto* chip = onPage<QLabel>("roleLabel");
    QCOMPARE(chip->isVisible(), chipShown);
    if (chipShown) QCOMPARE(chip->text(), label);
    QCOMPARE(onPage<QLabel>("bookRole")->text(), label);
    auto* switcher = openSwitcher();
    QCOMPARE(child<QLabel>(switcher, "bookRowSummary")->text(), summary);
    switcher->close();
  }

  void losingTheLastBookReturnsToOnboarding() {
    services->ledger.adopt(
        documentWith({vk::test::bookRec("b1", "Kirana", "business", "INR")}, "b1"));
    openGate();
    QCOMPARE(gate->page(), Page::Home);
    services->ledger.deleteRecord("b1");
    QCOMPARE(gate->page(), Page::Onboarding);
    QVERIFY(onPage<QWidget>("startButton")->isVisible());
  }
};

QTEST_MAIN(GateTest)
#include "ui_gate_test.moc"
