// The party form over a real store: a new party with its opening balance, the checks of the
// name, GSTIN and PIN code, the state the GSTIN names, a personal book's form, editing (a
// cleared field is cleared), the headings, and the viewer who gets no form.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/khata/party_status.h"
#include "forms_fixture.h"
#include "ui/screens/party_form.h"
#include "ui/widgets/form_field.h"

using vk::test::child;

// Opens the party form over a real ledger and checks both what the form shows and the records it
// writes when saved.
class PartyFormTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::test::Shop shop;
  // The outer optional is empty until the form's callback runs. The inner one is nullopt when the
  // form closed without saving, and holds the party's uid when it saved.
  std::optional<std::optional<std::string>> closedWith;

  vk::Ledger& ledger() const { return services->ledger; }
  // The role decides whether the form opens at all; viewers get none.
  void openShop(const std::string& role = "owner") {
    shop = vk::test::fillShop(ledger(), role);
    window = std::make_unique<vk::test::Window>(*services);
  }
  // Reset before each open so a result from an earlier form is not mistaken for this one.
  void open(vk::ui::PartyFormRequest request) {
    closedWith.reset();
    vk::ui::showPartyForm(window->frame, services->ui, std::move(request),
                          [this](std::optional<std::string> uid) { closedWith = uid; });
  }
  // Fails the run at once when no overlay named partyForm is on top, instead of letting every
  // field lookup dereference null.
  QWidget* form() const {
    QWidget* found = vk::test::topOverlay(*window, "partyForm");
    if (!found) qFatal("the party form is not open");
    return found;
  }
  bool formOpen() const { return vk::test::topOverlay(*window, "partyForm") != nullptr; }
  QLineEdit* field(const char* name) const { return child<QLineEdit>(form(), name); }
  // Clears first so the typed text replaces any earlier value. keyClicks sends real key events, so
  // input handling such as capitalising the GSTIN takes effect, unlike setText.
  void type(const char* name, const QString& text) {
    field(name)->clear();
    QTest::keyClicks(field(name), text);
  }
  void click(const char* name) {
    QTest::mouseClick(child<QAbstractButton>(form(), name), Qt::LeftButton);
  }
  QString shownError() const { return child<vk::ui::ErrorLine>(form(), "errorText")->error(); }
  QString heading() const { return child<QLabel>(form(), "sheetHeading")->text(); }
  bool detailsShown() const { return child<QWidget>(form(), "detailsBox")->isVisible(); }
  QString stateCode() const {
    return child<QComboBox>(form(), "stateBox")->currentData().toString();
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void aNewPartyWithItsOpeningBalance_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<bool>("iOwe");
    QTest::addColumn<QString>("entryType");  // "" for no entry
    QTest::addColumn<qint64>("balance");
    // Amounts are parsed with thousands separators and stored in paise: "1,500" becomes 150000.
    QTest::newRow("they owe 1,500") << "1,500" << false << "gave" << qint64(150000);
    QTest::newRow("I owe 1,000") << "1000" << true << "got" << qint64(-100000);
    // An empty or zero opening amount writes no entry, and the balance stays 0 whichever direction
    // is chosen.
    QTest::newRow("empty") << "" << false << "" << qint64(0);
    QTest::newRow("zero") << "0.00" << true << "" << qint64(0);
  }
  void aNewPartyWithItsOpeningBalance() {
    QFETCH(QString, opening);
    QFETCH(bool, iOwe);
    QFETCH(QString, entryType);
    QFETCH(qint64, balance);
    openShop();
    open({std::nullopt, "customer"});
    // A new form puts focus in the name field, and the details box starts hidden.
    QCOMPARE(QApplication::focusWidget(), field("nameField"));
    QVERIFY(!detailsShown());
    type("nameField", "  Kiran Stores ");
    type("phoneField", " 98450 12345 ");
    type("openingField", opening);
    // The direction starts at "they owe", so only rows with iOwe click the other choice.
    QVERIFY(child<QAbstractButton>(form(), "directionChoice_they")->isChecked());
    if (iOwe) click("directionChoice_i");
    click("saveButton");

    QVERIFY(!formOpen());
    QVERIFY(closedWith && *closedWith);
    const vk::Rec* party = ledger().get(**closedWith);
    // The blanks around the name and phone are trimmed on save; the blank inside the phone is
    // kept.
    QCOMPARE(party->s("name"), std::string("Kiran Stores"));
    QCOMPARE(party->s("phone"), std::string("98450 12345"));
    QCOMPARE(party->s("type"), std::string("customer"));
    // Empty details are left out of a new party.
    for (const char* key : {"limit", "due_days", "address", "city", "pin", "gstin", "state"})
      QVERIFY2(!party->data.contains(key), key);
    const auto& entries = ledger().entriesOf(party->uid);
    QCOMPARE(ledger().status(party->uid).balance, std::int64_t(balance));
    if (entryType.isEmpty()) {
      QVERIFY(entries.empty());
      return;
    }
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(entries[0]->s("type"), entryType.toStdString());
    QCOMPARE(entries[0]->s("note"), std::string("Opening balance"));
    // The opening entry is dated the test's today.
    QCOMPARE(entries[0]->s("date"), std::string("2024-03-20"));
  }

  void theChecksBeforeSaving_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focus");
    // A name of blanks only counts as empty once trimmed.
    QTest::newRow("no name") << "   "
                             << ""
                             << ""
                             << "Enter a name"
                             << "nameField";
    QTest::newRow("a GSTIN of 14 characters")
        << "Kiran"
        << "07AAAAA1111B2Z"
        << ""
        << "That GSTIN does not look right — 15 characters, check each one"
        << "gstinField";
    // Fifteen characters, but the last one differs from the valid 07AAAAA1111B2ZV used below, so
    // it fails the check character and gets the same message as a wrong length.
    QTest::newRow("a wrong check character")
        << "Kiran"
        << "07AAAAA1111B2Z3"
        << ""
        << "That GSTIN does not look right — 15 characters, check each one"
        << "gstinField";
    QTest::newRow("a PIN code starting with 0") << "Kiran"
                                                << ""
                                                << "012345"
                                                << "A PIN code is 6 digits"
                                                << "pinField";
    // The GSTIN here is valid, so the error comes from the PIN alone.
    QTest::newRow("a PIN code of five digits") << "Kiran"
                                               << "07AAAAA1111B2ZV"
                                               << "11001"
                                               << "A PIN code is 6 digits"
                                               << "pinField";
  }
  void theChecksBeforeSaving() {
    QFETCH(QString, name);
    QFETCH(QString, gstin);
    QFETCH(QString, pin);
    QFETCH(QString, error);
    QFETCH(QString, focus);
    openShop();
    const std::size_t parties = ledger().parties().size();
    open({std::nullopt, "customer"});
    type("nameField", name);
    // Typed while the details are hidden: a failed check shows them.
    field("gstinField")->setText(gstin);
    field("pinField")->setText(pin);
    click("saveButton");
    QVERIFY(formOpen());
    QCOMPARE(shownError(), error);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The details box is opened only when the failing field is inside it; a missing name leaves it
    // closed.
    QCOMPARE(detailsShown(), focus != "nameField");
    // A failed check writes nothing to the ledger.
    QCOMPARE(ledger().parties().size(), parties);
    // A valid PIN code and GSTIN go through.
    type("nameField", "Kiran");
    // Typed in lower case and stored in capitals, and its first two digits, 07, become the state.
    type("gstinField", "07aaaaa1111b2zv");
    type("pinField", "110001");
    click("saveButton");
    QVERIFY(!formOpen());
    const vk::Rec* party = ledger().get(**closedWith);
    QCOMPARE(party->s("gstin"), std::string("07AAAAA1111B2ZV"));
    QCOMPARE(party->s("pin"), std::string("110001"));
    QCOMPARE(party->s("state"), std::string("07"));
  }

  void aWholeGstinChoosesItsState() {
    openShop();
    open({std::nullopt, "supplier"});
    click("moreDetailsButton");
    QVERIFY(detailsShown());
    QCOMPARE(stateCode(), QString());
    // Fourteen characters are typed first, so the state stays empty until the last one.
    QTest::keyClicks(field("gstinField"), "27aapfu0939f1z");
    QCOMPARE(field("gstinField")->text(), QString("27AAPFU0939F1Z"));  // typed in capitals
    QCOMPARE(stateCode(), QString());                                  // 14 characters
    // The fifteenth character completes the GSTIN, and the state is then taken from its "27"
    // prefix.
    QTest::keyClicks(field("gstinField"), "V");
    QCOMPARE(stateCode(), QString("27"));
    // The state may still be chosen by hand.
    auto* box = child<QComboBox>(form(), "stateBox");
    // Choosing a state by hand overrides the one the GSTIN gave; 29 is saved even though the GSTIN
    // starts with 27.
    box->setCurrentIndex(box->findData(QString("29")));
    QCOMPARE(box->currentText(), QString("29 · Karnataka"));
    type("nameField", "Patil Traders");
    click("saveButton");
    QCOMPARE(ledger().get(**closedWith)->s("state"), std::string("29"));
    QCOMPARE(ledger().get(**closedWith)->s("type"), std::string("supplier"));
  }

  void headingsFollowTheBookAndType() {
    openShop();
    // With no type asked for, the form in a business book starts on customer.
    open({std::nullopt, std::nullopt});
    QCOMPARE(heading(), QString("Add customer"));
    QVERIFY(child<QAbstractButton>(form(), "typeChoice_customer")->isChecked());
    // Changing the type on a new party changes the heading with it.
    click("typeChoice_supplier");
    QCOMPARE(heading(), QString("Add supplier"));
    type("nameField", "Mehta Agencies");
    click("saveButton");
    QCOMPARE(ledger().get(**closedWith)->s("type"), std::string("supplier"));
  }

  void aPersonalBookAsksForAPerson() {
    ledger().adopt(vk::test::documentWith(
        {vk::test::bookRec("home", "Family loans", "personal", "INR")}, "home"));
    window = std::make_unique<vk::test::Window>(*services);
    open({std::nullopt, "personal"});
    QCOMPARE(heading(), QString("Add person"));
    // A personal book's form has no type choice at all; the party is saved with type "personal".
    QVERIFY(!form()->findChild<QWidget*>("typeChoice"));
    click("moreDetailsButton");
    QVERIFY(field("limitField")->isVisible());
    QVERIFY(field("addressField")->isVisible());
    // These details are created but hidden in a personal book, so they are looked up by name and
    // checked as not visible.
    for (const char* hidden : {"cityField", "pinField", "gstinField", "stateBox"})
      QVERIFY2(!child<QWidget>(form(), hidden)->isVisible(), hidden);
    type("nameField", "Suresh");
    type("openingField", "2000");
    click("directionChoice_i");
    click("saveButton");
    const vk::Rec* person = ledger().get(**closedWith);
    QCOMPARE(person->s("type"), std::string("personal"));
    QCOMPARE(ledger().status(person->uid).balance, std::int64_t(-200000));
  }

  void editingWritesEveryDetail() {
    openShop();
    // The GSTIN is stored in lower case with no state, so the form must derive the state from the
    // GSTIN when it opens.
    ledger().update(shop.asha, {{"gstin", "29aagcs1234k1zh"}, {"city", "Hubli"}});
    const std::size_t entries = ledger().entriesOf(shop.asha).size();
    open({shop.asha, std::nullopt});
    QCOMPARE(heading(), QString("Edit details"));
    // An edit opens with the details shown and the more-details button hidden, and it has no
    // opening balance field.
    QVERIFY(detailsShown());
    QVERIFY(!child<QWidget>(form(), "moreDetailsButton")->isVisible());
    QVERIFY(!form()->findChild<QWidget*>("openingField"));
    // Name, limit and due days come from the record fillShop wrote for shop.asha.
    QCOMPARE(field("nameField")->text(), QString("Asha Kulkarni"));
    QCOMPARE(field("limitField")->text(), QString("5000"));
    QCOMPARE(field("dueDaysField")->text(), QString("15"));
    QCOMPARE(stateCode(), QString("29"));  // from the GSTIN, there being no state
    // Clearing the credit limit clears it in the record: no limit any more.
    field("limitField")->clear();
    type("phoneField", "9000000001");
    click("typeChoice_supplier");
    // On an edit the heading stays "Edit details" even when the type changes.
    QCOMPARE(heading(), QString("Edit details"));
    // The GSTIN is cleared, but the state derived from it is still saved, as the check below
    // shows.
    field("gstinField")->clear();
    click("saveButton");

    QCOMPARE(*closedWith, std::optional<std::string>(shop.asha));
    const vk::Rec* party = ledger().get(shop.asha);
    // A cleared field is written as an empty value with its key kept, so the record no longer
    // holds a limit.
    QCOMPARE(party->s("limit"), std::string());
    QVERIFY(party->data.contains("limit"));
    QCOMPARE(party->s("gstin"), std::string());
    QCOMPARE(party->s("state"), std::string("29"));
    QCOMPARE(party->s("city"), std::string("Hubli"));
    QCOMPARE(party->s("due_days"), std::string("15"));
    QCOMPARE(party->s("phone"), std::string("9000000001"));
    QCOMPARE(party->s("type"), std::string("supplier"));
    // Saving an edit adds no opening entry, unlike a new party.
    QCOMPARE(ledger().entriesOf(shop.asha).size(), entries);  // no opening entry on an edit
  }

  void escapeClosesWithoutSaving() {
    openShop();
    const std::size_t parties = ledger().parties().size();
    open({std::nullopt, "customer"});
    type("nameField", "Not kept");
    QTest::keyClick(field("nameField"), Qt::Key_Escape);
    // QTRY_VERIFY polls, so a form that closes after further event processing is still seen as
    // closed.
    QTRY_VERIFY(!formOpen());
    // Escape calls back with no uid, and no party is written.
    QVERIFY(closedWith && !*closedWith);
    QCOMPARE(ledger().parties().size(), parties);
    // Enter saves.
    open({std::nullopt, "customer"});
    type("nameField", "Kept");
    // Return in the name field saves as the save button does.
    QTest::keyClick(field("nameField"), Qt::Key_Return);
    QVERIFY(!formOpen());
    QCOMPARE(ledger().parties().size(), parties + 1);
  }

  void aViewerGetsNoForm() {
    openShop("viewer");
    // For a viewer, showPartyForm calls back at once with no uid and opens nothing.
    open({std::nullopt, "customer"});
    QVERIFY(closedWith && !*closedWith);
    QVERIFY(!window->frame->topOverlay());
    // Editing an existing party is refused to a viewer as well.
    open({shop.asha, std::nullopt});
    QVERIFY(!window->frame->topOverlay());
  }
};

// QTEST_MAIN creates the QApplication and runs each private slot, with init and cleanup around
// every test.
QTEST_MAIN(PartyFormTest)
#include "ui_party_form_test.moc"
