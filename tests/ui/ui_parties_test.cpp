// The parties list: search, filters and sorts over a small shop, the badges, the empty states,
// what a personal book and a viewer see, the totals, redrawing from the store, and the keyboard
// way from the search to a party's page.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "khata_fixture.h"
#include "ui/frame/frame.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/party_screen.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/totals_bar.h"

using vk::test::child;
using vk::test::day;
using vk::test::entry;
using vk::test::party;
using vk::test::rowTexts;
using vk::ui::PartiesModel;
using vk::ui::PartiesScreen;

// Drives the real window over a fresh set of services per test, reading what the parties list
// shows through its model's rows and roles rather than through painted pixels.
class PartiesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // Built in each test only after its data is written, so the list starts from that data; tests
  // that need an empty book build it before adding parties.
  std::unique_ptr<vk::test::Window> window;

  // Today is 20 March 2024.
  //   Asha Traders     limit 1000, gave 800 (1 Mar) + 200 (5 Mar): 1000, overdue 19 days
  //   Ravi Kumar       due in 7 days, gave 5000 (1 Feb), got 2000 (10 Mar): 3000, overdue 41 days
  //   Bharat Supplies  supplier, got 5000 (15 Mar): −5000
  //   Chetan           limit 1000, gave 1000.01 today: over the limit, not yet due
  //   Deepa            no type, no entries, written last
  void openShop() {
    vk::test::openBook(*services);
    const auto asha =
        party(*services, "Asha Traders", "9876543210", "customer", {{"limit", "1000"}});
    const auto ravi =
        party(*services, "Ravi Kumar", "91234 56789", "customer", {{"due_days", "7"}});
    const auto bharat = party(*services, "Bharat Supplies", "", "supplier");
    const auto chetan = party(*services, "Chetan", "", "customer", {{"limit", "1000"}});
    // Asha's two entries add up to 100000, exactly her 1000 limit, which is the boundary the badge
    // test checks.
    entry(*services, asha, "gave", 80000, day(2024, 3, 1));
    entry(*services, asha, "gave", 20000, day(2024, 3, 5));
    // The 1 Feb entry is 48 days before 20 March; less Ravi's 7 due days, that matches the 41 days
    // the overdue badge shows.
    entry(*services, ravi, "gave", 500000, day(2024, 2, 1));
    entry(*services, ravi, "got", 200000, day(2024, 3, 10));
    entry(*services, bharat, "got", 500000, day(2024, 3, 15));
    // Dated today, so Chetan owes money but none of it is past due, which keeps him out of the
    // overdue filter and sort.
    entry(*services, chetan, "gave", 100001, day(2024, 3, 20));
    party(*services, "Deepa", "", "");
    window = std::make_unique<vk::test::Window>(*services);
  }

  // Both casts are checked with qFatal, so a wrong page stops the run with a clear message instead
  // of dereferencing null in every helper.
  PartiesScreen* screen() const {
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    if (!shell) qFatal("the home shell is not shown");
    auto* parties = dynamic_cast<PartiesScreen*>(shell->currentPage());
    if (!parties) qFatal("the Khata tab does not show the parties list");
    return parties;
  }
  // Row order is the model's order, so comparisons against these lists check sorting as well as
  // membership.
  QStringList names() const { return rowTexts(*screen()->model()); }
  int rowOf(const QString& name) const { return int(names().indexOf(name)); }
  QVariant roleOf(const QString& name, int role) const {
    return screen()->model()->index(rowOf(name), 0).data(role);
  }
  // The sort actions are found by object name inside the sort button's menu. Triggering them
  // directly skips opening the popup, which would block the test.
  void chooseSort(const char* action) {
    auto* button = child<QToolButton>(screen(), "sortButton");
    child<QAction>(button->menu(), action)->trigger();
  }

 private slots:
  // The theme is applied once to the application, before any test builds a window.
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  // Each test, and each data row of a data-driven test, gets new services, so no parties carry
  // over from an earlier row.
  void init() { services = std::make_unique<vk::test::Services>(); }
  // The window was built from the services, so it is destroyed first.
  void cleanup() {
    window.reset();
    services.reset();
  }

  void filtersKeepTheirParties_data() {
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QStringList>("shown");
    // This is the default order, most recent entry first, because no sort has been chosen yet.
    QTest::newRow("all") << "filter_all"
                         << QStringList{"Chetan", "Bharat Supplies", "Ravi Kumar", "Asha Traders",
                                        "Deepa"};
    // Deepa has an empty type and still passes the customer filter.
    QTest::newRow("customers, a missing type counting as one")
        << "filter_customer" << QStringList{"Chetan", "Ravi Kumar", "Asha Traders", "Deepa"};
    QTest::newRow("suppliers") << "filter_supplier" << QStringList{"Bharat Supplies"};
    // These three have positive balances, 1000.01, 3000 and 1000. Bharat owes nothing to collect,
    // and Deepa has no balance.
    QTest::newRow("to collect") << "filter_due"
                                << QStringList{"Chetan", "Ravi Kumar", "Asha Traders"};
    QTest::newRow("overdue: owing and past the due date")
        << "filter_overdue" << QStringList{"Ravi Kumar", "Asha Traders"};
  }
  void filtersKeepTheirParties() {
    QFETCH(QString, chip);
    QFETCH(QStringList, shown);
    openShop();
    auto* button = child<vk::ui::GroupChip>(screen(), qPrintable(chip));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(names(), shown);
    QVERIFY(button->isChecked());
    // Tapping the chosen chip again keeps it chosen.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QCOMPARE(names(), shown);
  }

  void sortsOrderTheList_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("most recent: latest entry, then the newest without entries")
        << "sort_recent"
        << QStringList{"Chetan", "Bharat Supplies", "Ravi Kumar", "Asha Traders", "Deepa"};
    QTest::newRow("highest amount: −5000 before +3000")
        << "sort_amount"
        << QStringList{"Bharat Supplies", "Ravi Kumar", "Chetan", "Asha Traders", "Deepa"};
    // Only the overdue parties are compared; the mid() below ignores the order of the rest.
    QTest::newRow("most overdue") << "sort_overdue" << QStringList{"Ravi Kumar", "Asha Traders"};
    QTest::newRow("name A–Z, ignoring case")
        << "sort_name"
        << QStringList{"Asha Traders", "Bharat Supplies", "Chetan", "Deepa", "Ravi Kumar"};
  }
  void sortsOrderTheList() {
    QFETCH(QString, action);
    QFETCH(QStringList, first);
    openShop();
    chooseSort(qPrintable(action));
    // Only the first rows are compared, so cases may pin down the head of the list and leave the
    // tail open.
    QCOMPARE(names().mid(0, first.size()), first);
    // The chosen action stays checked in the menu, so the menu shows the active sort.
    QVERIFY(child<QAction>(child<QToolButton>(screen(), "sortButton")->menu(), qPrintable(action))
                ->isChecked());
  }

  void searchFindsNamesInAnyCaseAndPhonesAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("name, lower case") << "ravi" << QStringList{"Ravi Kumar"};
    // Leading and trailing blanks are trimmed, and the match ignores case.
    QTest::newRow("name, upper case, blanks trimmed")
        << "  TRADERS " << QStringList{"Asha Traders"};
    QTest::newRow("digits of a phone") << "98765" << QStringList{"Asha Traders"};
    // Phones are matched as substrings of the stored text, so the blank inside "91234 56789" must
    // be typed too.
    QTest::newRow("the phone as typed, blank included") << "91234 5" << QStringList{"Ravi Kumar"};
    QTest::newRow("phone without its blank does not match") << "912345" << QStringList{};
  }
  void searchFindsNamesInAnyCaseAndPhonesAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    openShop();
    auto* search = screen()->searchField();
    QTest::keyClicks(search, typed);
    QCOMPARE(names(), shown);
  }

  // The search is applied on top of the overdue filter, not instead of it.
  void searchAndFilterTogether() {
    openShop();
    QTest::mouseClick(child<vk::ui::GroupChip>(screen(), "filter_overdue"), Qt::LeftButton);
    // The single letter "a" occurs in both overdue names, so neither is dropped.
    QTest::keyClicks(screen()->searchField(), "a");
    QCOMPARE(names(), (QStringList{"Ravi Kumar", "Asha Traders"}));
    // keyClicks appends, so the field now reads "asha", which only Asha Traders contains.
    QTest::keyClicks(screen()->searchField(), "sha");
    QCOMPARE(names(), QStringList{"Asha Traders"});
  }

  void badgesAndBalances() {
    openShop();
    // A limit of 1000 with a balance of exactly 1000 is not over it; 1000.01 is.
    QCOMPARE(roleOf("Asha Traders", PartiesModel::OverLimitRole).toBool(), false);
    QCOMPARE(roleOf("Chetan", PartiesModel::OverLimitRole).toBool(), true);
    // Worked in the openShop note: 48 days since 1 Feb, less 7 due days, gives 41.
    QCOMPARE(roleOf("Ravi Kumar", PartiesModel::OverdueRole).toString(),
             QString("Overdue 41 days"));
    // An empty string means no badge; Chetan's debt is dated today and is not yet due.
    QCOMPARE(roleOf("Chetan", PartiesModel::OverdueRole).toString(), QString());
    QCOMPARE(roleOf("Bharat Supplies", PartiesModel::SubtitleRole).toString(),
             QString("Supplier · 15 Mar 2024"));
    // An entry dated today is shown as "Today" instead of a date, and no type prefix is shown for
    // a customer.
    QCOMPARE(roleOf("Chetan", PartiesModel::SubtitleRole).toString(), QString("Today"));
    QCOMPARE(roleOf("Deepa", PartiesModel::SubtitleRole).toString(), QString("No entries yet"));
    // The amount is shown without its sign; the caption carries the direction.
    QCOMPARE(roleOf("Bharat Supplies", PartiesModel::BalanceAmountRole).toString(),
             QString("₹5,000.00"));
    QCOMPARE(roleOf("Bharat Supplies", PartiesModel::BalanceCaptionRole).toString(),
             QString("You'll give"));
    // A party with no balance shows a dash and "Settled" rather than ₹0.00.
    QCOMPARE(roleOf("Deepa", PartiesModel::BalanceAmountRole).toString(), QString("—"));
    QCOMPARE(roleOf("Deepa", PartiesModel::BalanceCaptionRole).toString(), QString("Settled"));
    // A linked ZURO business's summary marks its party.
    QVERIFY(!roleOf("Ravi Kumar", PartiesModel::LinkedRole).toBool());
  }

  // Builds the stored document by hand so that the business map can be filled. The key given to
  // business is the party's uid, and that alone links the party.
  void aLinkedBusinessMarksItsParty() {
    vk::Rec party;
    party.k = "party";
    party.uid = "asha000000000001";
    party.book = "b1";
    party.data = vk::Object{{"name", "Asha Traders"}};
    vk::StoredDocument doc = vk::test::documentWith(
        {vk::test::bookRec("b1", "Sharma Stores", "business", "INR"), std::move(party)}, "b1");
    doc.business.set(vk::Key("asha000000000001"), vk::Object{{"due_shop", "10"}});
    services->ledger.adopt(std::move(doc));
    // Added through the usual helper after adopt, so this party is not in the business map.
    vk::test::party(*services, "Ravi Kumar");
    window = std::make_unique<vk::test::Window>(*services);
    QVERIFY(roleOf("Asha Traders", PartiesModel::LinkedRole).toBool());
    QVERIFY(!roleOf("Ravi Kumar", PartiesModel::LinkedRole).toBool());
  }

  void switchingBooksListsTheOtherBooksParties() {
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Sharma Stores", "business", "INR"),
                                vk::test::bookRec("b2", "Family", "personal", "INR")},
                               "b1"));
    party(*services, "Asha Traders");
    window = std::make_unique<vk::test::Window>(*services);
    // The customer filter is chosen in the business book before the switch, so the test can see
    // the filter reset.
    QTest::mouseClick(child<vk::ui::GroupChip>(screen(), "filter_customer"), Qt::LeftButton);
    services->ledger.selectBook("b2");
    // Written after the switch, so the list must redraw for the newly selected book without a new
    // window.
    party(*services, "Uncle Mohan", "", "personal");
    QCOMPARE(names(), QStringList{"Uncle Mohan"});
    // The customers chip is gone with the business book, and so is its filter.
    QCOMPARE(screen()->model()->query().filter, vk::ui::PartyFilter::All);
    // A personal book offers "Add person", whatever filter was chosen before.
    QCOMPARE(screen()->addButton()->text(), QString("Add person"));
  }

  void totalsOfTheBook() {
    openShop();
    // A "got" entry on a fresh customer leaves a negative balance, which counts toward the give
    // total.
    entry(*services, vk::test::party(*services, "Esha", "", "customer"), "got", 12345,
          day(2024, 3, 20));
    auto* totals = screen()->totals();
    // 1000 + 3000 + 1000.01 to get; 5000 plus Esha's advance of 123.45 to give.
    QCOMPARE(totals->getText(), QString("₹5,000.01"));
    QCOMPARE(totals->giveText(), QString("₹5,123.45"));
    // The accessible name joins both totals with their captions, so a screen reader gets both
    // figures from the one widget.
    QCOMPARE(totals->accessibleName(), QString("You'll get ₹5,000.01, You'll give ₹5,123.45"));
  }

  void theListRedrawsWhenTheStoreChanges() {
    openShop();
    QTest::mouseClick(child<vk::ui::GroupChip>(screen(), "filter_due"), Qt::LeftButton);
    // Deepa has no entries yet, so she is missing from the due filter until the entry below.
    const auto uid = services->ledger.parties().back()->uid;  // Deepa
    // ₹500.00 given makes Deepa owe money, so she enters the due list while the filter stays
    // active.
    entry(*services, uid, "gave", 50000, day(2024, 3, 20));
    QVERIFY(names().contains("Deepa"));
    QCOMPARE(roleOf("Deepa", PartiesModel::BalanceAmountRole).toString(), QString("₹500.00"));
    // Deleting the party removes her row at once, with the filter still on.
    services->ledger.deleteRecord(uid);
    QVERIFY(!names().contains("Deepa"));
  }

  void emptyStates() {
    vk::test::openBook(*services);
    window = std::make_unique<vk::test::Window>(*services);
    // emptyState() returns null when the list has rows, so the null checks here tell whether the
    // placeholder is shown.
    QVERIFY(screen()->emptyState());
    QCOMPARE(screen()->emptyState()->title(), QString("Add your first customer"));
    QCOMPARE(screen()->emptyState()->text(),
             QString("Write down credit you give and payments you get — the balance adds up by "
                     "itself."));
    party(*services, "Asha Traders");
    QVERIFY(!screen()->emptyState());
    // With a party in the book, an empty result comes from the search, so the message changes from
    // the first-party prompt.
    QTest::keyClicks(screen()->searchField(), "zzz");
    QVERIFY(screen()->emptyState());
    QCOMPARE(screen()->emptyState()->title(), QString("Nobody matches"));
    QCOMPARE(screen()->emptyState()->text(), QString("Try another search or filter."));
  }

  void personalBookOffersPeopleNotCustomers() {
    vk::test::openBook(*services, "personal");
    window = std::make_unique<vk::test::Window>(*services);
    // isVisible() is only true because the window is shown; hidden chips still exist as children
    // and are found by name.
    QVERIFY(child<vk::ui::GroupChip>(screen(), "filter_all")->isVisible());
    QVERIFY(child<vk::ui::GroupChip>(screen(), "filter_due")->isVisible());
    QVERIFY(child<vk::ui::GroupChip>(screen(), "filter_overdue")->isVisible());
    QVERIFY(!child<vk::ui::GroupChip>(screen(), "filter_customer")->isVisible());
    QVERIFY(!child<vk::ui::GroupChip>(screen(), "filter_supplier")->isVisible());
    QCOMPARE(screen()->addButton()->text(), QString("Add person"));
    QVERIFY(screen()->addButton()->isVisible());
  }

  void addButtonFollowsTheFilter() {
    openShop();
    QCOMPARE(screen()->addButton()->text(), QString("Add customer"));
    QTest::mouseClick(child<vk::ui::GroupChip>(screen(), "filter_supplier"), Qt::LeftButton);
    QCOMPARE(screen()->addButton()->text(), QString("Add supplier"));
    // The tooltip names the shortcut along with the current label.
    QCOMPARE(screen()->addButton()->toolTip(), QString("Add supplier (Ctrl+N)"));
    // The form opens over the page.
    QTest::keyClick(screen()->list(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(window->frame->topOverlay());
  }

  void aViewerSeesNoAddButton_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("shown");
    QTest::newRow("viewer") << "viewer" << false;
    QTest::newRow("staff") << "staff" << true;
  }
  // A viewer loses both the visible button and the Ctrl+N shortcut; staff keep both.
  void aViewerSeesNoAddButton() {
    QFETCH(QString, role);
    QFETCH(bool, shown);
    vk::test::openBook(*services, "business", role.toStdString());
    window = std::make_unique<vk::test::Window>(*services);
    QCOMPARE(screen()->addButton()->isVisible(), shown);
    screen()->searchField()->setFocus();
    QTest::keyClick(screen()->searchField(), Qt::Key_N, Qt::ControlModifier);
    // The shortcut opens the form over the page only when the role may add parties.
    QCOMPARE(window->frame->topOverlay() != nullptr, shown);
  }

  void keyboardFromTheSearchToAParty() {
    openShop();
    QWidget* list = screen()->list();
    list->setFocus();
    // Ctrl+F from the list moves focus to the search field.
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(screen()->searchField()->hasFocus());
    QTest::keyClicks(screen()->searchField(), "kumar");
    // Down in the search field hands focus to the list so Return can open the chosen row.
    QTest::keyClick(screen()->searchField(), Qt::Key_Down);
    QVERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Return);
    // Return on the row pushes the party page on top of the frame.
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(window->frame->topPage());
    QVERIFY(page);
    // "kumar" leaves only Ravi Kumar, who is parties()[1] as written in openShop.
    QCOMPARE(page->partyUid(), services->ledger.parties()[1]->uid);
    // Esc comes back to the list, which keeps the search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Depth 0 means no page is left stacked over the home shell.
    QCOMPARE(window->frame->depth(), 0);
    QCOMPARE(screen()->searchField()->text(), QString("kumar"));
  }

  void arrowsWalkTheChips() {
    openShop();
    auto* all = child<vk::ui::GroupChip>(screen(), "filter_all");
    // Tab focus is given so that arrow keys move between chips as keyboard navigation does.
    all->setFocus(Qt::TabFocusReason);
    QTest::keyClick(all, Qt::Key_Right);
    QVERIFY(child<vk::ui::GroupChip>(screen(), "filter_customer")->hasFocus());
    // Space on the focused chip selects it, changing the model's filter as a click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(screen()->model()->query().filter, vk::ui::PartyFilter::Customer);
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(PartiesTest)
#include "ui_parties_test.moc"
