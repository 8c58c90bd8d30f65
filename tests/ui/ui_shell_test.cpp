// The home shell: which tabs a book has, the tab index when the book changes, the rail and the
// bottom bar, and the backup button before the account exists.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "fixture.h"
#include "ui/frame/overlay.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/reports_screen.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/nav_bar.h"
#include "ui/widgets/sync_button.h"

using vk::test::bookRec;
using vk::test::child;
using vk::test::documentWith;

// Drives HomeShell through the ledger and the window. Books are switched with selectBook, and tab
// buttons and bars are found by object name.
class ShellTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;

  // A business book of the user's own, a personal one, and a business shared with a role.
  void openWith(const std::string& current, const std::string& sharedRole = "staff",
                QSize size = {1280, 800}) {
    // Only the book "shared" takes the role, and current chooses which of the three books the
    // shell opens on.
    services->ledger.adopt(documentWith({bookRec("biz", "Ravi Stores", "business", "INR"),
                                         bookRec("own", "Family", "personal", "INR"),
                                         bookRec("shared", "Asha Traders", "business", "INR")},
                                        current, vk::test::sharedAs("shared", sharedRole)));
    window = std::make_unique<vk::test::Window>(*services, size);
  }
  vk::ui::HomeShell* shell() const {
    auto* found = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    // Stops the whole run instead of returning null, so callers can use the result directly.
    if (!found) qFatal("the home shell is not shown");
    return found;
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void tabsFollowTheCurrentBook_data() {
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("tabs");
    // A business book has five tabs, and a personal one drops bills. A book shared as staff drops
    // reports, while a viewer keeps them.
    QTest::newRow("own business") << "biz"
                                  << "staff"
                                  << QStringList{"khata", "bills", "cashbook", "reports", "more"};
    QTest::newRow("personal: no bills")
        << "own"
        << "staff" << QStringList{"khata", "cashbook", "reports", "more"};
    QTest::newRow("staff: no reports")
        << "shared"
        << "staff" << QStringList{"khata", "bills", "cashbook", "more"};
    QTest::newRow("viewer sees reports")
        << "shared"
        << "viewer" << QStringList{"khata", "bills", "cashbook", "reports", "more"};
  }
  void tabsFollowTheCurrentBook() {
    QFETCH(QString, book);
    QFETCH(QString, role);
    QFETCH(QStringList, tabs);
    openWith(book.toStdString(), role.toStdString());
    QCOMPARE(shell()->tabKeys(), tabs);
    // Every book opens on the first tab, whatever its tab list.
    QCOMPARE(shell()->tabIndex(), 0);
    // Each tab has a button named after it, with its label for screen readers.
    auto* khata = child<QAbstractButton>(shell(), "tab_khata");
    // Tab buttons are named "tab_" followed by the tab's key.
    QCOMPARE(khata->accessibleName(), QString("Khata"));
    QVERIFY(khata->isChecked());
  }

  void switchingBooksKeepsTheIndexUnlessItIsPastTheLastTab_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("page");
    // selected is the index set before switching from biz to the personal book, whose tabs are
    // khata, cashbook, reports and more. Index 4 is past its last tab and falls back to 0. Index 2
    // stays 2, which is reports there.
    QTest::newRow("fifth tab: personal book has four, so the first") << 4 << 0 << "khata";
    QTest::newRow("third tab stays third: a neighbour") << 2 << 2 << "reports";
  }
  void switchingBooksKeepsTheIndexUnlessItIsPastTheLastTab() {
    QFETCH(int, selected);
    QFETCH(int, after);
    QFETCH(QString, page);
    openWith("biz");
    // Clicking the fifth button first shows that a click selects that tab's index.
    QTest::mouseClick(child<QAbstractButton>(shell(), "tab_more"), Qt::LeftButton);
    QCOMPARE(shell()->tabIndex(), 4);
    shell()->selectTab(selected);
    services->ledger.selectBook("own");
    QCOMPARE(shell()->tabIndex(), after);
    QCOMPARE(shell()->tabKeys().at(after), page);
    QVERIFY(child<QAbstractButton>(shell(), qPrintable("tab_" + page))->isChecked());
    // Khata and reports have their own screens; any other key is checked as a placeholder below.
    if (page == "khata") {
      QVERIFY(dynamic_cast<vk::ui::PartiesScreen*>(shell()->currentPage()));
      return;
    }
    if (page == "reports") {
      QVERIFY(dynamic_cast<vk::ui::ReportsScreen*>(shell()->currentPage()));
      return;
    }
    // A page not built yet says so, under its tab's name.
    auto* placeholder = dynamic_cast<vk::ui::EmptyState*>(shell()->currentPage());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->title(),
             child<QAbstractButton>(shell(), qPrintable("tab_" + page))->text());
  }

  void theRailFromNineHundredPixelsTheBottomBarBelow() {
    // 899 pixels is one under the width at which the rail appears.
    openWith("biz", "staff", {899, 700});
    QVERIFY(!shell()->railShown());
    auto* nav = child<vk::ui::NavBar>(shell(), "navBar");
    QCOMPARE(nav->placement(), vk::ui::NavBar::Placement::Bottom);
    // The bottom bar lies below the page's top edge and ends on the shell's last row, since
    // QRect::bottom is top + height − 1.
    QVERIFY(nav->geometry().top() > shell()->currentPage()->mapTo(shell(), QPoint(0, 0)).y());
    QCOMPARE(nav->geometry().bottom(), shell()->height() - 1);

    window->root->resize(900, 700);
    // QTRY is needed because the switch to the rail follows the resize through the event loop.
    QTRY_VERIFY(shell()->railShown());
    QCOMPARE(nav->placement(), vk::ui::NavBar::Placement::Rail);
    // As a rail, the bar starts at the shell's left edge and ends before the page's left edge.
    QCOMPARE(nav->geometry().left(), 0);
    QTRY_VERIFY(nav->geometry().right() < shell()->currentPage()->mapTo(shell(), QPoint(0, 0)).x());
    // The tabs and the selection are the same either way.
    QCOMPARE(nav->count(), 5);
  }

  void tabsAreReachedFromTheKeyboard() {
    openWith("biz");
    // After the title bar's buttons come the tabs, even when they were made after the page.
    services->ledger.selectBook("own");
    // Switching books rebuilds the tab buttons after the page already exists, yet Tab from the
    // language button must still land on the first tab.
    auto* language = child<QToolButton>(shell(), "languageButton");
    language->setFocus(Qt::TabFocusReason);
    QTest::keyClick(language, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(shell(), "tab_khata"));
    QVERIFY(child<QWidget>(shell(), "tab_more")->isVisible());
    services->ledger.selectBook("biz");
    shell()->setFocus();
    // Ctrl with the digit n selects the tab at index n − 1, here 3 giving 2 and 5 giving 4.
    QTest::keyClick(shell(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(shell()->tabIndex(), 2);
    QTest::keyClick(shell(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(shell()->tabIndex(), 4);
  }

  void backupButtonShowsNotSignedInAndFollowsTheSyncState() {
    openWith("biz");
    auto* button = child<vk::ui::SyncButton>(shell(), "syncButton");
    // Without an account the tooltip says backup is off, and a click opens the overlay named
    // backupDialog.
    QCOMPARE(button->toolTip(), QString("Not backed up — tap to turn on backup"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(window->frame->topOverlay()->objectName(), QString("backupDialog"));
    // dismissNow closes the dialog at once, so the steps that follow see no overlay.
    window->frame->topOverlay()->dismissNow();

    // Setting the sync status is enough to change the tooltip, with no call made on the button.
    services->ui.syncStatus().set({true, false, "", 0});
    QCOMPARE(button->toolTip(), QString("Backed up"));
  }

  void titleBarNamesTheBookAndItsRole() {
    openWith("shared", "manager");
    auto* name = child<vk::ui::ElidedLabel>(shell(), "bookName");
    QCOMPARE(name->fullText(), QString("Asha Traders"));
    QCOMPARE(child<QLabel>(shell(), "roleLabel")->text(), QString("Manager"));
    services->ledger.update("shared", vk::Object{{"name", "Asha Traders & Sons"}});
    // fullText follows the update at once. The shown text may be elided and is redone later, hence
    // the QTRY.
    QCOMPARE(name->fullText(), QString("Asha Traders & Sons"));
    QTRY_COMPARE(name->text(), QString("Asha Traders & Sons"));
  }
};

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(ShellTest)
#include "ui_shell_test.moc"
