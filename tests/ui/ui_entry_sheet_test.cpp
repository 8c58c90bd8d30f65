// The entry sheet over a real store: the calculator and what it saves, the credit-limit warning,
// due dates (given, from the credit period, taken away), editing, the controls each kind of
// entry has, repeating an entry, the roles, and a whole entry typed with the keyboard alone.
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "forms_fixture.h"
#include "ui/screens/date_picker.h"
#include "ui/screens/entry_sheet.h"
#include "ui/screens/home_shell.h"
#include "ui/widgets/balance_label.h"
#include "ui/widgets/chip_group.h"

using vk::test::child;
using vk::test::day;

// Tests for the entry sheet. Each slot gets fresh services from init, and openShop then fills the
// ledger and builds the window. Helpers look widgets up by object name inside the open overlay, so
// a renamed widget fails the test at the lookup.
class EntrySheetTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // Built by openShop over the current services, and dropped in cleanup before them.
  std::unique_ptr<vk::test::Window> window;
  // Handles to the book, parties and entries that fillShop created, used to address records.
  vk::test::Shop shop;
  // Empty until the sheet's close callback fires; after that, true when the sheet reported a save
  // and false when it closed any other way.
  std::optional<bool> closedWith;

  vk::Ledger& ledger() const { return services->ledger; }
  // The role is given to fillShop, so tests such as the viewer and staff cases get a shop seen
  // through that role; the window is built only after the ledger holds the shop.
  void openShop(const std::string& role = "owner") {
    shop = vk::test::fillShop(ledger(), role);
    window = std::make_unique<vk::test::Window>(*services);
  }
  // Opens the sheet and remembers how it closed.
  void open(vk::ui::EntrySheetRequest request) {
    // Cleared on each open, so an earlier sheet's outcome can't satisfy a check meant for this
    // one.
    closedWith.reset();
    vk::ui::showEntrySheet(window->frame, services->ui, std::move(request),
                           [this](bool saved) { closedWith = saved; });
  }
  QWidget* sheet() const {
    // Aborts the whole run rather than failing one check, because every caller dereferences the
    // result at once.
    QWidget* found = vk::test::topOverlay(*window, "entrySheet");
    if (!found) qFatal("the entry sheet is not open");
    return found;
  }
  // The same lookup without aborting, for tests that expect the sheet to be gone.
  bool sheetOpen() const { return vk::test::topOverlay(*window, "entrySheet") != nullptr; }
  QLineEdit* amount() const { return child<QLineEdit>(sheet(), "amountField"); }
  QString label(const char* name) const {
    auto* found = child<QLabel>(sheet(), name);
    // A hidden label reads as an empty string, so tests compare with QString() to mean "not shown"
    // even if the label still holds old text.
    return found->isVisible() ? found->text() : QString();
  }
  void clickIn(QWidget* root, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(root, name), Qt::LeftButton);
  }
  const vk::Rec* lastEntryOf(const std::string& party) {
    // The last element is taken as the newest entry; null when the party has none.
    const auto& entries = ledger().entriesOf(party);
    return entries.empty() ? nullptr : entries.back();
  }
  // Answers the open date picker: OK on the given day, or Cancel.
  void answerPicker(std::optional<vk::Date> pick) {
    // Only the topmost overlay is looked at, so this works while the sheet is still open beneath
    // the picker.
    QWidget* picker = vk::test::topOverlay(*window, "datePicker");
    QVERIFY(picker);
    if (pick) {
      // Goes through toQDate so the chosen day matches the app's own date conversion.
      child<QCalendarWidget>(picker, "calendar")->setSelectedDate(vk::ui::toQDate(*pick));
      clickIn(picker, "okButton");
    } else {
      clickIn(picker, "cancelButton");
    }
    // After either OK or Cancel, the picker must be gone from the overlay stack.
    QVERIFY(!vk::test::topOverlay(*window, "datePicker"));
  }

 private slots:
  // The theme is applied once for the whole run, not per test.
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  // The window is reset first because it was built over these services.
  void cleanup() {
    window.reset();
    services.reset();
  }

  // Starts from a balance of 4,000.00 that the shop already owes.
  void aSumIsWorkedOutSavedAndCountsInTheBalance() {
    openShop();
    // The request holds the type, the uid of an entry to edit (none here) and the party.
    open({"gave", std::nullopt, shop.asha});
    // The amount field has focus as soon as the sheet opens.
    QCOMPARE(QApplication::focusWidget(), amount());
    QTest::keyClicks(amount(), "120+45*2");
    // A typed "*" is shown as "×".
    QCOMPARE(amount()->text(), QString("120+45×2"));
    // Multiplication binds first: 45×2 = 90, and 120 + 90 = 210.
    QCOMPARE(label("amountResult"), QString("= ₹210.00"));
    // The spaces around the note are dropped on save, as the stored note shows.
    QTest::keyClicks(child<QLineEdit>(sheet(), "noteField"), "  Rice and dal ");
    clickIn(sheet(), "modeChips_upi");
    clickIn(sheet(), "saveButton");

    QCOMPARE(closedWith, std::optional<bool>(true));
    QVERIFY(!sheetOpen());
    const vk::Rec* entry = lastEntryOf(shop.asha);
    QVERIFY(entry);
    QCOMPARE(entry->s("type"), std::string("gave"));
    QCOMPARE(entry->s("amount"), std::string("210.00"));
    QCOMPARE(entry->s("note"), std::string("Rice and dal"));
    // No date was picked, so the sheet's starting day, 2024-03-20, is stored.
    QCOMPARE(entry->s("date"), std::string("2024-03-20"));
    QCOMPARE(entry->s("mode"), std::string("upi"));
    // A party entry stores no category key, and with no due date picked no due key either.
    QVERIFY(!entry->data.contains("category"));
    QVERIFY(!entry->data.contains("due"));
    // What the party's balance label shows: 4,000 owed before, 4,210 now.
    const std::int64_t balance = ledger().status(shop.asha).balance;
    // Balances are held in hundredths: 421000 is 4,210.00, which is 4,000.00 plus 210.00.
    QCOMPARE(balance, std::int64_t(421000));
    QCOMPARE(vk::ui::balanceLook(balance, ledger().currency()).amount, QString("₹4,210.00"));
  }

  void operatorKeysTypeAtTheCursor() {
    openShop();
    // A cash-in entry needs no party.
    open({"in", std::nullopt, std::nullopt});
    QTest::keyClicks(amount(), "200");
    clickIn(sheet(), "keyTimes");
    QTest::keyClicks(amount(), "10");
    clickIn(sheet(), "keyPercent");
    QCOMPARE(amount()->text(), QString("200×10%"));
    // The percent is taken of the left operand: 200 × 10% = 20.00.
    QCOMPARE(label("amountResult"), QString("= ₹20.00"));
    // Clicking the on-screen operator keys leaves focus in the amount field.
    QCOMPARE(QApplication::focusWidget(), amount());
    // In place of the selection, the cursor after it; "−" types the plain minus.
    amount()->setSelection(3, 1);
    QCOMPARE(amount()->selectedText(), QString("×"));
    clickIn(sheet(), "keyMinus");
    QCOMPARE(amount()->text(), QString("200-10%"));
    // The cursor sits just after the inserted "-", at index 4.
    QCOMPARE(amount()->cursorPosition(), 4);
    clickIn(sheet(), "keyPlus");
    QCOMPARE(amount()->text(), QString("200-+10%"));
    // Two operators in a row give no value, so the result line is hidden.
    QCOMPARE(label("amountResult"), QString());
  }

  // Each row has no usable positive amount: an unfinished, empty, zero, negative, undefined,
  // rounded-away or too-large value.
  void whatIsNoAmountIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("operator at the end") << "50+";
    QTest::newRow("nothing") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("below zero") << "5-10";
    QTest::newRow("division by zero") << "5/0";
    QTest::newRow("rounds to nothing") << "0.001";
    QTest::newRow("beyond any balance") << "99999999999999999";
  }
  void whatIsNoAmountIsRefused() {
    QFETCH(QString, typed);
    openShop();
    open({"got", std::nullopt, shop.asha});
    QTest::keyClicks(amount(), typed);
    // Only a few rows check the result line. A negative result is still shown with its sign, even
    // though it can't be saved.
    if (typed == "50+") QCOMPARE(label("amountResult"), QString());
    if (typed == "5-10") QCOMPARE(label("amountResult"), QString("= −₹5.00"));
    // The count is taken before saving, to prove the refused save writes nothing.
    const std::size_t before = ledger().entriesOf(shop.asha).size();
    clickIn(sheet(), "saveButton");
    QVERIFY(sheetOpen());
    QCOMPARE(label("amountError"), QString("Enter an amount"));
    QCOMPARE(ledger().entriesOf(shop.asha).size(), before);
    // Any change of the text takes the error away.
    QTest::keyClick(amount(), Qt::Key_1);
    QCOMPARE(label("amountError"), QString());
  }

  void amountsFollowTheBooksDecimals_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The comma is stripped and two decimals are kept: 2,345.6 is stored as 2345.60. A plain
    // number shows no result line.
    QTest::newRow("comma ignored, no help line") << "INR"
                                                 << "2,345.6"
                                                 << "2345.60";
    // With no decimals, 10.6 rounds to 11.
    QTest::newRow("0-decimal currency rounds") << "IDR"
                                               << "10.6"
                                               << "11";
    // With three decimals, 1.2345 is stored as 1.235.
    QTest::newRow("3-decimal currency") << "KWD"
                                        << "1.2345"
                                        << "1.235";
  }
  void amountsFollowTheBooksDecimals() {
    QFETCH(QString, currency);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    openShop();
    // The currency is set on the book before the sheet opens, so the sheet uses its decimals.
    ledger().update(shop.book, {{"currency", currency.toStdString()}});
    open({"out", std::nullopt, std::nullopt});
    QTest::keyClicks(amount(), typed);
    QCOMPARE(label("amountResult"), QString());
    clickIn(sheet(), "saveButton");
    QVERIFY(!sheetOpen());
    // lastWritten is used because a cash-out entry has no party to list entries by.
    QCOMPARE(vk::test::lastWritten(ledger(), "entry")->s("amount"), stored.toStdString());
  }

  void creditLimitWarning_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    // Limit 5,000; balance 4,000 (when editing, a credit of 500 is part of it).
    QTest::newRow("a paisa above") << "gave" << false << "1000.01"
                                   << "⚠ Above the credit limit (₹5,000.00) — balance would be "
                                      "₹5,000.01";
    // 4,000 + 1,000 lands exactly on 5,000, so the limit itself doesn't warn.
    QTest::newRow("up to the limit") << "gave" << false << "1000"
                                     << "";
    // 500 + 250×3 = 1,250, and 4,000 + 1,250 = 5,250.
    QTest::newRow("a sum above") << "gave" << false << "500+250×3"
                                 << "⚠ Above the credit limit (₹5,000.00) — balance would be "
                                    "₹5,250.00";
    // When editing, the old 500 is replaced, not added: 4,000 − 500 + 1,500 = 5,000, so there is
    // no warning.
    QTest::newRow("editing a credit of 500 to 1,500") << "gave" << true << "1500"
                                                      << "";
    // 4,000 − 500 + 1,600 = 5,100, above the limit.
    QTest::newRow("editing it to 1,600") << "gave" << true << "1600"
                                         << "⚠ Above the credit limit (₹5,000.00) — balance "
                                            "would be ₹5,100.00";
    QTest::newRow("a payment never warns") << "got" << false << "9000"
                                           << "";
  }
  void creditLimitWarning() {
    QFETCH(QString, type);
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    openShop();
    std::optional<std::string> edit;
    if (editing) {
      // A payment of 500.00 (50000 in hundredths) and a credit of 500.00 cancel out, so the
      // balance stays at 4,000.00; the credit's uid is the entry to edit.
      ledger().addEntry(50000, "Paid in part", shop.asha, "got");
      edit = ledger().addEntry(50000, "", shop.asha, "gave");
    }
    QCOMPARE(ledger().status(shop.asha).balance, std::int64_t(400000));
    open({type.toStdString(), edit, shop.asha});
    // Cleared because an edited entry's amount is already filled in.
    amount()->clear();
    QTest::keyClicks(amount(), typed);
    QCOMPARE(label("creditWarning"), warning);
    // The warning does not stop saving.
    clickIn(sheet(), "saveButton");
    QCOMPARE(closedWith, std::optional<bool>(true));
  }

  void theDueDate() {
    openShop();
    // Without a due date, the credit period decides: 15 days after the entry.
    ledger().update(shop.asha, {{"due_days", "15"}});
    ledger().deleteRecord(ledger().entriesOf(shop.asha).front()->uid);  // the opening balance
    open({"gave", std::nullopt, shop.asha});
    auto* due = child<QAbstractButton>(sheet(), "dueButton");
    QCOMPARE(due->text(), QString("Due date"));
    QTest::keyClicks(amount(), "700");
    clickIn(sheet(), "saveButton");
    // 20 March plus 15 days is 4 April.
    QCOMPARE(ledger().status(shop.asha).due, std::optional(day(2024, 4, 4)));
    // Two days past 4 April on 6 April.
    QCOMPARE(ledger().status(shop.asha).overdueDays(day(2024, 4, 6)), std::int64_t(2));

    // A due date picked on the sheet wins over the period; the picker starts a week on.
    open({"gave", std::nullopt, shop.ravi});
    clickIn(sheet(), "dueButton");
    auto* calendar = child<QCalendarWidget>(window->frame->topOverlay(), "calendar");
    // The picker opens a week after the entry's day of 20 March.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 27));
    QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    // A day before the suggested one can be picked.
    answerPicker(day(2024, 3, 25));
    QCOMPARE(child<QAbstractButton>(sheet(), "dueButton")->text(), QString("Due 25 Mar 2024"));
    QTest::keyClicks(amount(), "300");
    clickIn(sheet(), "saveButton");
    QCOMPARE(lastEntryOf(shop.ravi)->s("due"), std::string("2024-03-25"));
    // The picked due date also becomes the party's due in its status.
    QCOMPARE(ledger().status(shop.ravi).due, std::optional(day(2024, 3, 25)));
  }

  void editingAnEntry() {
    openShop();
    // 125050 hundredths is 1,250.50. The extra fields give the entry's date, its due date and its
    // mode.
    const std::string uid = ledger().addEntry(125050, "Sugar", shop.asha, "gave",
                                              {day(2024, 3, 2), "2024-03-09", "cash", ""});
    // The timestamp is kept so the edit can be shown to have advanced it.
    const std::int64_t ts = ledger().get(uid)->ts;
    // No party is given: the sheet takes it from the entry, as the party name shows.
    open({"gave", uid, std::nullopt});
    QCOMPARE(amount()->text(), QString("1250.50"));
    QCOMPARE(child<QLineEdit>(sheet(), "noteField")->text(), QString("Sugar"));
    QCOMPARE(child<QAbstractButton>(sheet(), "dateButton")->text(), QString("2 Mar 2024"));
    QCOMPARE(child<QAbstractButton>(sheet(), "dueButton")->text(), QString("Due 9 Mar 2024"));
    QVERIFY(child<QAbstractButton>(sheet(), "modeChips_cash")->isChecked());
    QVERIFY(!sheet()->findChild<QWidget*>("repeatSwitch"));  // not offered when editing
    QCOMPARE(child<QLabel>(sheet(), "partyName")->text(), QString("Asha Kulkarni"));

    // Cancelling the due date's picker takes the due date away.
    clickIn(sheet(), "dueButton");
    answerPicker(std::nullopt);
    QCOMPARE(child<QAbstractButton>(sheet(), "dueButton")->text(), QString("Due date"));
    // Cancelling the date's picker keeps the date.
    clickIn(sheet(), "dateButton");
    answerPicker(std::nullopt);
    QCOMPARE(child<QAbstractButton>(sheet(), "dateButton")->text(), QString("2 Mar 2024"));
    clickIn(sheet(), "modeChips_cash");  // pressing the chosen mode clears it
    // Everything is selected so the typed digits replace the old amount.
    amount()->selectAll();
    QTest::keyClicks(amount(), "1300");
    clickIn(sheet(), "saveButton");

    const vk::Rec* entry = ledger().get(uid);
    QCOMPARE(entry->s("amount"), std::string("1300.00"));
    QCOMPARE(entry->s("date"), std::string("2024-03-02"));
    // The removed due date is written as null rather than left out.
    QVERIFY(entry->data.find("due")->isNull());
    QCOMPARE(entry->s("mode"), std::string());
    QCOMPARE(entry->s("party"), shop.asha);
    // Saving an edit moves the record's timestamp forward.
    QVERIFY(entry->ts > ts);
    QCOMPARE(ledger().entriesOf(shop.asha).size(), std::size_t(2));  // edited, not added
  }

  void eachKindOfEntryHasItsControls_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("withParty");
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("due");
    QTest::addColumn<bool>("categories");
    QTest::addColumn<bool>("repeat");
    // In these rows, only "gave" offers a due date, and only cash in and cash out offer
    // categories. Repeating is offered to party entries only, and the title changes for a
    // supplier.
    QTest::newRow("gave") << "gave" << true << false << "You gave" << true << false << true;
    QTest::newRow("got") << "got" << true << false << "You got" << false << false << true;
    QTest::newRow("paid a supplier")
        << "gave" << true << true << "You paid / gave" << true << false << true;
    QTest::newRow("bought on credit")
        << "got" << true << true << "You got (purchase on credit)" << false << false << true;
    QTest::newRow("cash in") << "in" << false << false << "Cash in" << false << true << false;
    QTest::newRow("cash out") << "out" << false << false << "Cash out" << false << true << false;
  }
  void eachKindOfEntryHasItsControls() {
    QFETCH(QString, type);
    QFETCH(bool, withParty);
    QFETCH(bool, supplier);
    QFETCH(QString, title);
    QFETCH(bool, due);
    QFETCH(bool, categories);
    QFETCH(bool, repeat);
    openShop();
    std::optional<std::string> party;
    // For a party entry, ravi stands in as the supplier and asha as the customer.
    if (withParty) party = supplier ? shop.ravi : shop.asha;
    open({type.toStdString(), std::nullopt, party});
    QCOMPARE(child<QLabel>(sheet(), "entryTitle")->text(), title);
    // The checks are on whether a control exists at all, not on whether it is visible.
    QCOMPARE(sheet()->findChild<QWidget*>("dueButton") != nullptr, due);
    QCOMPARE(sheet()->findChild<QWidget*>("categoryChips") != nullptr, categories);
    QCOMPARE(sheet()->findChild<QWidget*>("repeatSwitch") != nullptr, repeat);
    // Every kind of entry has payment modes.
    QVERIFY(child<QWidget>(sheet(), "modeChips"));
  }

  void aRepeatedEntryBecomesARule_data() {
    QTest::addColumn<QString>("every");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("next");
    QTest::newRow("weekly") << "week" << QDate(2024, 3, 20) << "2024-03-27";
    QTest::newRow("monthly from the 31st") << "month" << QDate(2024, 1, 31) << "2024-02-28";
    // A monthly rule from 15 December rolls over into January of the next year.
    QTest::newRow("monthly into the next year") << "month" << QDate(2023, 12, 15) << "2024-01-15";
  }
  void aRepeatedEntryBecomesARule() {
    QFETCH(QString, every);
    QFETCH(QDate, date);
    QFETCH(QString, next);
    openShop();
    open({"gave", std::nullopt, shop.asha});
    QTest::keyClicks(amount(), "1500");
    QTest::keyClicks(child<QLineEdit>(sheet(), "noteField"), "Tuition ");
    // The sheet already starts on 20 March, so the picker is used only for other days.
    if (date != QDate(2024, 3, 20)) {
      clickIn(sheet(), "dateButton");
      answerPicker(vk::ui::fromQDate(date));
    }
    auto* choice = child<QWidget>(sheet(), "everyChoice");
    // The choice of interval is hidden until repeating is switched on, and then starts on "month".
    QVERIFY(!choice->isVisible());
    clickIn(sheet(), "repeatSwitch");
    QVERIFY(choice->isVisible());
    QVERIFY(child<QAbstractButton>(sheet(), "everyChoice_month")->isChecked());
    clickIn(sheet(), qPrintable("everyChoice_" + every));
    clickIn(sheet(), "saveButton");

    // Saving writes exactly one rule on the book, and its next date is one interval after the
    // entry's date.
    const auto rules = ledger().recurringRules(shop.book);
    QCOMPARE(rules.size(), std::size_t(1));
    const vk::Rec& rule = *rules.front();
    QCOMPARE(rule.s("every"), every.toStdString());
    QCOMPARE(rule.s("next"), next.toStdString());
    QCOMPARE(rule.s("amount"), std::string("1500.00"));
    QCOMPARE(rule.s("note"), std::string("Tuition"));
    QCOMPARE(rule.s("party"), shop.asha);
    QCOMPARE(rule.s("type"), std::string("gave"));
    // The entry itself is also written, on the chosen date.
    QCOMPARE(vk::test::lastWritten(ledger(), "entry")->s("date"), vk::ymd(vk::ui::fromQDate(date)));
  }

  void aViewerGetsNoSheet() {
    openShop("viewer");
    open({"gave", std::nullopt, shop.asha});
    // For a viewer, the callback reports false right away and nothing is shown.
    QCOMPARE(closedWith, std::optional<bool>(false));
    QVERIFY(!window->frame->topOverlay());
  }

  void nothingOpensForWhatIsGone() {
    openShop();
    ledger().deleteRecord(shop.tea);
    // Both a deleted entry being edited and a deleted party are refused with false, and no overlay
    // is left open.
    open({"out", shop.tea, std::nullopt});
    QCOMPARE(closedWith, std::optional<bool>(false));
    ledger().deleteRecord(shop.ravi);
    open({"gave", std::nullopt, shop.ravi});
    QCOMPARE(closedWith, std::optional<bool>(false));
    QVERIFY(!window->frame->topOverlay());
  }

  void anEntryDeletedElsewhereClosesItsSheet() {
    openShop();
    open({"out", shop.tea, std::nullopt});
    QVERIFY(sheetOpen());
    ledger().deleteRecord(shop.tea);
    // QTRY_VERIFY polls, because the sheet closes some time after the deletion rather than at
    // once.
    QTRY_VERIFY(!sheetOpen());
    QCOMPARE(closedWith, std::optional<bool>(false));
  }

  void aNewEntryWithTheKeyboardAlone() {
    openShop("staff");
    // The staff role sees the home shell as the gate's page.
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    shell->setFocus();
    QTest::keyClick(shell, Qt::Key_3, Qt::ControlModifier);  // the Cashbook tab (no Reports)
    auto* cashOut = child<QAbstractButton>(shell->currentPage(), "cashOutButton");
    // The focus is given as if by Tab, so the button can be worked with the keyboard.
    cashOut->setFocus(Qt::TabFocusReason);
    // Space presses the focused button, which opens a cash-out sheet.
    QTest::keyClick(cashOut, Qt::Key_Space);
    QVERIFY(sheetOpen());
    QCOMPARE(QApplication::focusWidget(), amount());
    // 75 × 4 gives the 300.00 stored below.
    QTest::keyClicks(QApplication::focusWidget(), "75*4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("noteField"));
    QTest::keyClicks(QApplication::focusWidget(), "Diesel");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the date
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the payment modes
    // Right moves to the next mode chip and Space checks it; the test expects that chip to be upi.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(child<QAbstractButton>(sheet(), "modeChips_upi")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the categories
    // The same keys pick the category that is stored as "Purchase".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A cash-out sheet has no due button or repeat switch, so the next Tab reaches Save.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("saveButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(!sheetOpen());
    const vk::Rec* entry = vk::test::lastWritten(ledger(), "entry");
    QCOMPARE(entry->s("type"), std::string("out"));
    QCOMPARE(entry->s("amount"), std::string("300.00"));
    QCOMPARE(entry->s("note"), std::string("Diesel"));
    QCOMPARE(entry->s("mode"), std::string("upi"));
    QCOMPARE(entry->s("category"), std::string("Purchase"));
    // Enter in the amount saves too; Esc closes without writing.
    QCOMPARE(QApplication::focusWidget(), cashOut);
    QTest::keyClick(cashOut, Qt::Key_Space);
    QTest::keyClicks(amount(), "10");
    QTest::keyClick(amount(), Qt::Key_Return);
    QVERIFY(!sheetOpen());
    QCOMPARE(vk::test::lastWritten(ledger(), "entry")->s("amount"), std::string("10.00"));
    QTest::keyClick(cashOut, Qt::Key_Space);
    QTest::keyClicks(amount(), "20");
    // Esc closes the sheet, possibly after a delay, hence the polling check.
    QTest::keyClick(amount(), Qt::Key_Escape);
    QTRY_VERIFY(!sheetOpen());
    // The last written amount is still 10.00, so Esc saved nothing.
    QCOMPARE(vk::test::lastWritten(ledger(), "entry")->s("amount"), std::string("10.00"));
  }
};

// QTEST_MAIN creates the application and runs every private slot in order.
QTEST_MAIN(EntrySheetTest)
#include "ui_entry_sheet_test.moc"
