// The Cashbook tab over a real store: moving through the days, the day's figures and entries,
// "Spent this month", what each role may do, deleting with undo, and a bill's cash entry.
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "forms_fixture.h"
#include "ui/frame/notice.h"
#include "ui/screens/bill_view_page.h"
#include "ui/screens/cashbook_models.h"
#include "ui/screens/cashbook_screen.h"
#include "ui/screens/date_picker.h"
#include "ui/screens/home_shell.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/stat_card.h"
#include "ui/widgets/swipe_list_view.h"

using vk::test::child;
using vk::test::day;

// Each slot opens the Cashbook tab of a freshly filled shop. The fixture's today is 20 Mar 2024,
// as movingThroughTheDays shows by walking up to it.
class CashbookTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;
  vk::test::Shop shop;
  // Set by openCashbook, and every find() searches under it, so openCashbook must run first.
  vk::ui::CashbookScreen* screen = nullptr;

  vk::Ledger& ledger() const { return services->ledger; }
  void openCashbook(const std::string& role = "owner") {
    shop = vk::test::fillShop(ledger(), role);
    window = std::make_unique<vk::test::Window>(*services);
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    QVERIFY(shell);
    // The tab's position comes from its key in tabKeys(); currentPage() is then the cashbook
    // screen.
    shell->selectTab(int(shell->tabKeys().indexOf("cashbook")));
    screen = dynamic_cast<vk::ui::CashbookScreen*>(shell->currentPage());
    QVERIFY(screen);
  }
  template <typename W = QWidget>
  W* find(const char* name) const {
    return child<W>(screen, name);
  }
  // The card's value text, already formatted with the ₹ sign and grouping.
  QString figure(const char* name) const { return find<vk::ui::StatCard>(name)->value(); }
  vk::ui::SwipeListView* list() const { return find<vk::ui::SwipeListView>("cashList"); }
  // Column 0's display text for each row in model order, which is newest first.
  QStringList titles() const {
    QStringList shown;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
      shown << list()->model()->index(row, 0).data().toString();
    return shown;
  }
  // Maps a record uid to its index through the model's rowOf. The static_cast holds only while the
  // list's model is a CashEntriesModel.
  QModelIndex rowOf(const std::string& uid) const {
    auto* model = static_cast<vk::ui::CashEntriesModel*>(list()->model());
    return model->index(model->rowOf(QString::fromStdString(uid)));
  }
  QString dayShown() const { return find<QAbstractButton>("dayButton")->text(); }
  void press(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
  // Taps a row of the list.
  void tap(const QModelIndex& index) {
    // Clicks the viewport at the centre of the row's visual rect, the point a finger tap would
    // land on.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
  }
  // Empty when no notice is visible, so a hidden notice compares equal to QString().
  QString notice() const {
    auto* shown = window->frame->notice();
    return shown->isVisible() ? shown->text() : QString();
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void movingThroughTheDays() {
    openCashbook();
    QCOMPARE(dayShown(), QString("Today"));
    // On today the next-day button is disabled, so no day after today can be reached.
    QVERIFY(!find<QAbstractButton>("nextDay")->isEnabled());
    press("previousDay");
    QCOMPARE(dayShown(), QString("Yesterday"));
    QVERIFY(find<QAbstractButton>("nextDay")->isEnabled());
    press("previousDay");
    // Two days back from 20 Mar is shown as a date, not a relative word.
    QCOMPARE(dayShown(), QString("18 Mar 2024"));
    press("nextDay");
    press("nextDay");
    QCOMPARE(screen->day(), day(2024, 3, 20));
    QVERIFY(!find<QAbstractButton>("nextDay")->isEnabled());
    // Ctrl+Left goes back a day too.
    QTest::keyClick(list(), Qt::Key_Left, Qt::ControlModifier);
    // Sent to the list, which still moves the screen back one day.
    QCOMPARE(screen->day(), day(2024, 3, 19));

    // The day button opens the picker at the shown day; a picked day is shown, Cancel keeps it.
    press("dayButton");
    // The picker opens as an overlay named datePicker and starts on the day shown, 19 Mar after
    // Ctrl+Left.
    auto* picker = window->frame->topOverlay();
    QVERIFY(picker && picker->objectName() == "datePicker");
    auto* calendar = child<QCalendarWidget>(picker, "calendar");
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 19));
    calendar->setSelectedDate(QDate(2024, 3, 5));
    QTest::mouseClick(child<QAbstractButton>(picker, "okButton"), Qt::LeftButton);
    QCOMPARE(screen->day(), day(2024, 3, 5));
    QCOMPARE(dayShown(), QString("5 Mar 2024"));
    // Reopened on 5 Mar and then cancelled, the shown day stays 5 Mar.
    press("dayButton");
    QTest::mouseClick(child<QAbstractButton>(window->frame->topOverlay(), "cancelButton"),
                      Qt::LeftButton);
    QCOMPARE(screen->day(), day(2024, 3, 5));
  }

  void theDaysFiguresAndEntries() {
    openCashbook();
    // Today: in 1,200 and 2,500 (a bill's); out 350 and 5,000.
    QCOMPARE(figure("cashInFigure"), QString("₹3,700.00"));
    QCOMPARE(figure("cashOutFigure"), QString("₹5,350.00"));
    // A positive cash in hand takes the MoneyIn colour; the negative one on 18 Mar below takes
    // MoneyOut.
    QCOMPARE(figure("cashInHand"), QString("₹2,101.00"));
    QCOMPARE(find<vk::ui::StatCard>("cashInHand")->valueColour(),
             vk::ui::color(vk::ui::ColorRole::MoneyIn));
    // Newest first; the title is the note, else the category, else the direction.
    QCOMPARE(titles(), (QStringList{"Bill INV-0042", "Rent", "Tea and snacks", "Sales"}));
    const QModelIndex tea = rowOf(shop.tea);
    // The subtitle joins category and payment mode with " · ". The accessible text joins title,
    // subtitle, direction and amount.
    QCOMPARE(tea.data(vk::ui::CashEntriesModel::SubtitleRole).toString(), QString("Food · UPI"));
    QCOMPARE(tea.data(vk::ui::CashEntriesModel::AmountRole).toString(), QString("₹350.00"));
    QCOMPARE(tea.data(Qt::AccessibleTextRole).toString(),
             QString("Tea and snacks, Food · UPI, Cash out ₹350.00"));

    // A day without entries: the note, nothing in or out, and the cash carried from before.
    press("previousDay");
    // Two days back from today is 18 Mar, which has no entries in the fixture.
    press("previousDay");
    QVERIFY(find<vk::ui::EmptyState>("noCashEntries")->isVisible());
    QCOMPARE(find<vk::ui::EmptyState>("noCashEntries")->text(),
             QString("No cash entries on this day."));
    // With no entries the list hides and the empty state takes its place.
    QVERIFY(!list()->isVisible());
    QCOMPARE(figure("cashInFigure"), QString("₹0.00"));
    QCOMPARE(figure("cashOutFigure"), QString("₹0.00"));
    QCOMPARE(figure("cashInHand"), QString("−₹1,899.00"));  // 900 on 5 Mar, 999 in February
    QCOMPARE(find<vk::ui::StatCard>("cashInHand")->valueColour(),
             vk::ui::color(vk::ui::ColorRole::MoneyOut));

    // An entry without a note or category is named by its direction.
    ledger().addEntry(5000, "", std::nullopt, "in", {day(2024, 3, 18)});
    // Amounts are in minor units, so 5000 is ₹50.00 and the balance moves from −1,899 to −1,849.
    // The screen picks up the new entry without being told.
    QCOMPARE(titles(), QStringList{"Cash in"});
    QCOMPARE(figure("cashInHand"), QString("−₹1,849.00"));
  }

  void aTabOutOfSightCatchesUpWhenShown() {
    openCashbook();
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    // Tab 0 hides the cashbook, and the entry is then written while it is out of sight.
    shell->selectTab(0);
    QVERIFY(!screen->isVisible());
    ledger().addEntry(100000, "Float for the till", std::nullopt, "in");
    // 100000 minor units is ₹1,000, so cash in goes from 3,700 to 4,700 once the tab is shown
    // again.
    shell->selectTab(2);
    QCOMPARE(figure("cashInFigure"), QString("₹4,700.00"));
    QVERIFY(titles().contains("Float for the till"));
  }

  void spentThisMonth() {
    openCashbook();
    auto* card = find<vk::ui::SectionCard>("spendingCard");
    QVERIFY(card->isVisible());
    // The month's spending is 5,000 + 2,200 + 900 + 350 + 150 = 8,600.
    QCOMPARE(card->title(), QString("Spent this month · ₹8,600.00"));
    auto* spending = find<QAbstractItemView>("spendingList")->model();
    QStringList rows;
    for (int row = 0; row < spending->rowCount(); ++row)
      rows << spending->index(row, 0).data(Qt::AccessibleTextRole).toString();
    // Largest first; the courier without a category counts as "Other"; cash in never counts.
    QCOMPARE(rows, (QStringList{"Rent, ₹5,000.00", "Electricity, ₹2,200.00", "Transport, ₹900.00",
                                "Food, ₹350.00", "Other, ₹150.00"}));
    // ShareRole is the category's part of the month's total: Rent's is 5000 / 8600, about 0.58.
    QCOMPARE(spending->index(0, 0).data(vk::ui::SpendingModel::ShareRole).toDouble(),
             5000.0 / 8600.0);

    // The month follows the shown day.
    screen->showDay(day(2024, 2, 10));
    // February's spending totals ₹999. January has none, so the card hides.
    QCOMPARE(card->title(), QString("Spent this month · ₹999.00"));
    screen->showDay(day(2024, 1, 10));
    QVERIFY(!card->isVisible());
  }

  void whatEachRoleMayDo_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("adds");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("owner") << "owner" << true << true << true;
    QTest::newRow("manager") << "manager" << true << true << true;
    // Staff may add and edit but not delete; a viewer may only read.
    QTest::newRow("staff") << "staff" << true << true << false;
    QTest::newRow("viewer") << "viewer" << false << false << false;
  }
  void whatEachRoleMayDo() {
    QFETCH(QString, role);
    QFETCH(bool, adds);
    QFETCH(bool, edits);
    QFETCH(bool, deletes);
    openCashbook(role.toStdString());
    // Every role sees the figures and entries.
    QCOMPARE(figure("cashInHand"), QString("₹2,101.00"));
    QCOMPARE(titles().size(), 4);
    // The cash in and out buttons show only for roles that may add.
    QCOMPARE(find("cashButtons")->isVisible(), adds);

    // Tapping a row opens the entry sheet for roles that may edit; for the others no sheet
    // appears.
    tap(rowOf(shop.tea));
    QWidget* sheet = vk::test::topOverlay(*window, "entrySheet");
    QCOMPARE(sheet != nullptr, edits);
    if (sheet) {
      // The sheet is filled from the entry, with 350.00 as the amount and the entry's direction as
      // the title.
      QCOMPARE(child<QLineEdit>(sheet, "amountField")->text(), QString("350.00"));
      QCOMPARE(child<QLabel>(sheet, "entryTitle")->text(), QString("Cash out"));
      // Escape closes the sheet. QTRY_VERIFY retries because the overlay may not be gone at once.
      QTest::keyClick(child<QLineEdit>(sheet, "amountField"), Qt::Key_Escape);
      QTRY_VERIFY(!window->frame->topOverlay());
    }

    list()->setFocus(Qt::TabFocusReason);
    list()->setCurrentIndex(rowOf(shop.tea));
    // The Delete key on the current row deletes only for roles allowed to; del on the record is
    // the delete mark.
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(ledger().get(shop.tea)->del, deletes);
  }

  void deletingOffersUndoThatBringsTheEntryBack() {
    openCashbook("manager");
    // Swiped away to the left.
    const QRect row = list()->visualRect(rowOf(shop.tea));
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseMove(list()->viewport(), row.center() - QPoint(row.width() / 4, 0));
    QTest::mouseMove(list()->viewport(), row.center() - QPoint(row.width() / 2, 0));
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {},
                        row.center() - QPoint(row.width() / 2, 0));
    QVERIFY(ledger().get(shop.tea)->del);
    QVERIFY(!vk::test::topOverlay(*window, "entrySheet"));  // a swipe is not a tap
    // Tea's 350 leaves cash out: 5,350 − 350 = 5,000.
    QCOMPARE(titles(), (QStringList{"Bill INV-0042", "Rent", "Sales"}));
    QCOMPARE(figure("cashOutFigure"), QString("₹5,000.00"));
    QCOMPARE(notice(), QString("Entry deleted"));

    // Undo restores the same record with the same uid, and it is not filed as a new entry.
    QTest::mouseClick(window->frame->notice()->actionButton(), Qt::LeftButton);
    const vk::Rec* back = ledger().get(shop.tea);
    QVERIFY(back && !back->del);
    QCOMPARE(back->uid, shop.tea);
    // Brought back, it counts as the day's latest change.
    QCOMPARE(titles(), (QStringList{"Tea and snacks", "Bill INV-0042", "Rent", "Sales"}));

    // A short drag is no swipe; the row's menu deletes too.
    const QRect tea = list()->visualRect(rowOf(shop.tea));
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, tea.center());
    QTest::mouseMove(list()->viewport(), tea.center() - QPoint(tea.width() / 5, 0));
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {},
                        tea.center() - QPoint(tea.width() / 5, 0));
    QVERIFY(!ledger().get(shop.tea)->del);
    // A context menu event on the row opens the row menu, whose Delete action deletes as the swipe
    // did.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, tea.center(),
                                list()->viewport()->mapToGlobal(tea.center()));
    QApplication::sendEvent(list()->viewport(), &menuEvent);
    auto* menu = list()->findChild<QMenu*>("rowMenu");
    QVERIFY(menu);
    menu->findChild<QAction*>("rowMenuDelete")->trigger();
    QVERIFY(ledger().get(shop.tea)->del);
  }

  void aBillsCashEntryOpensItsBill() {
    openCashbook("viewer");  // for every role, a viewer's too
    // Tapping a bill's cash entry opens its bill page instead of the entry sheet. The entry's
    // "bill" field names that bill.
    tap(rowOf(shop.billCash));
    QVERIFY(!vk::test::topOverlay(*window, "entrySheet"));
    auto* bill = dynamic_cast<vk::ui::BillViewPage*>(window->frame->topPage());
    QVERIFY(bill);
    QCOMPARE(bill->billUid(), ledger().get(shop.billCash)->s("bill"));
  }

  // It goes with its bill, never on its own.
  void aBillsCashEntryIsNotSwipedAway() {
    // Delete on a bill's cash entry leaves it in place, even for an owner who may delete other
    // entries.
    openCashbook("owner");
    list()->setCurrentIndex(rowOf(shop.billCash));
    QTest::keyClick(list(), Qt::Key_Delete);
    QVERIFY(!ledger().get(shop.billCash)->del);
  }

  void addingCashFromTheBottomButtons() {
    openCashbook("staff");
    // Moves the fixture clock on a minute before adding. The new entry then shows at the top of
    // the newest-first list.
    services->clock.advance(60'000);
    press("cashInButton");
    QWidget* sheet = vk::test::topOverlay(*window, "entrySheet");
    QVERIFY(sheet);
    QCOMPARE(child<QLabel>(sheet, "entryTitle")->text(), QString("Cash in"));
    QTest::keyClicks(child<QLineEdit>(sheet, "amountField"), "500");
    QTest::mouseClick(child<QAbstractButton>(sheet, "categoryChips_Sales"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>(sheet, "saveButton"), Qt::LeftButton);
    // The screen redraws from the store.
    QCOMPARE(figure("cashInFigure"), QString("₹4,200.00"));
    QCOMPARE(titles().front(), QString("Sales"));
    // The entry just written sits at row 0.
    QCOMPARE(rowOf(vk::test::lastWritten(ledger(), "entry")->uid).row(), 0);
  }
};

QTEST_MAIN(CashbookTest)
#include "ui_cashbook_test.moc"
