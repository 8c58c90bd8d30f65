// The party page and "Collect dues": the running balance, the header's lines, deleting entries
// and parties with undo, what each role may do, the rules, the reminder texts that leave for
// WhatsApp and SMS, the payment QR, the statement's file, the linked business's summary, and
// the keyboard way to a new entry. Links never reach a real application: the desktop's URL
// handlers are replaced by a catcher.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "core/khata/party_status.h"
#include "core/print/messages.h"
#include "khata_fixture.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/party_actions.h"
#include "ui/screens/party_business_view.h"
#include "ui/screens/party_entries_model.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/reminders_screen.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/qr_view.h"
#include "ui/widgets/row_button.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/widgets/totals_bar.h"

using vk::test::child;
using vk::test::day;
using vk::test::entry;
using vk::test::party;
using vk::test::rowTexts;
using vk::ui::PartyEntriesModel;
using vk::ui::PartyScreen;

// Stands in for the applications the desktop would start: keeps what it was asked to open.
class LinkCatcher : public QObject {
  Q_OBJECT

 public:
  // Every URL handed to the catcher, oldest first. init() clears it, so last() and isEmpty() only
  // ever see the current test's links.
  QList<QUrl> opened;
  // Registers this object for each scheme in kSchemes. QDesktopServices::openUrl on such a URL
  // then calls the slot named "open" here instead of starting an application. A scheme left out of
  // the list would reach the real desktop.
  LinkCatcher() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  // Unregisters each scheme, so no handler is left pointing at a destroyed object.
  ~LinkCatcher() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  // Gives an empty string when nothing was opened, so a comparison fails instead of reading past
  // an empty list. FullyEncoded keeps the percent-escapes, so expected strings such as
  // "sharma%40okicici" compare literally.
  QString last() const {
    return opened.isEmpty() ? QString() : opened.last().toString(QUrl::FullyEncoded);
  }

 public slots:
  // Looked up by the name passed to setUrlHandler, so renaming this slot silently stops the
  // catching.
  void open(const QUrl& url) { opened << url; }

 private:
  // https carries WhatsApp links, sms and tel carry texts and calls, upi carries payment links,
  // and file carries the saved statement.
  static constexpr const char* kSchemes[] = {"https", "http", "sms", "tel", "upi", "file"};
};

// Each test builds its data on a fresh Services between init() and cleanup(). It calls
// openWindow() once the book is set up, then drives the window's pages, sheets and notice. The
// tests take 20 Mar 2024 as today: an entry on that day reads "Today", and one on 1 Mar reads
// "Overdue 19 days".
class PartyTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  // Built only by openWindow(), so a test can fill the ledger before any page exists.
  std::unique_ptr<vk::test::Window> window;
  // A member of the test object, so the URL handlers stay set across every test function.
  LinkCatcher links;
  // Removed with the test object; initTestCase points HOME at it, so saved files never land in a
  // real home folder.
  QTemporaryDir home;

  // Must follow init(), since the window is built over the current Services.
  void openWindow() { window = std::make_unique<vk::test::Window>(*services); }
  // qFatal ends the whole run, not just this test, when the top page is not a party page. Deleted
  // and unknown uids still open one, in its deleted state.
  PartyScreen* open(const std::string& uid) {
    vk::ui::showPartyScreen(window->frame, services->ui, uid);
    auto* page = dynamic_cast<PartyScreen*>(window->frame->topPage());
    if (!page) qFatal("the party page did not open");
    return page;
  }
  // mid(1) drops model row 0, the page's top, which cannot be chosen. rows()[0] is therefore the
  // first date heading, model row 1.
  QStringList rows(PartyScreen* page, int role = Qt::DisplayRole) const {
    return rowTexts(*page->entries(), role).mid(1);
  }
  // Gives an invalid index when the entry is not listed; the undo test relies on this to see
  // whether an entry came back.
  QModelIndex rowOf(PartyScreen* page, const std::string& entryUid) const {
    return page->entries()->indexOfEntry(QString::fromStdString(entryUid));
  }
  template <typename W>
  W* inOverlay(const char* name) const {
    // Always searches the topmost overlay, so a name reused by a sheet underneath is not found.
    vk::ui::Overlay* overlay = window->frame->topOverlay();
    if (!overlay) qFatal("no sheet or dialog is open");
    return child<W>(overlay, name);
  }
  vk::ui::Notice* notice() const { return window->frame->notice(); }

 private slots:
  // Runs once before all tests. The theme is applied first so pages build with their real colours.
  void initTestCase() {
    vk::ui::applyTheme(*qApp);
    // Documents are saved under a fresh home.
    qputenv("HOME", home.path().toUtf8());
    // The statement test expects its PDF under home.path()/Documents, so the user folders are
    // resolved from this temporary home; config is kept there too.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  }
  // Each test gets a fresh ledger, and the list of caught links is emptied.
  void init() {
    services = std::make_unique<vk::test::Services>();
    links.opened.clear();
  }
  void cleanup() {
    // The window goes before the services it was built over; the reverse order would leave pages
    // pointing at a destroyed ledger.
    window.reset();
    services.reset();
  }

  // --- The account --------------------------------------------------------------------------

  void entriesNewestFirstWithTheirRunningBalance() {
    vk::test::openBook(*services);
    const auto asha = party(*services, "Asha Traders", "", "customer", {{"due_days", "7"}});
    entry(*services, asha, "gave", 50000, day(2024, 3, 1), "Rice");
    entry(*services, asha, "gave", 30000, day(2024, 3, 5));
    entry(*services, asha, "got", 60000, day(2024, 3, 10));
    // Only entries added after this call carry the name "ravi", which is why the older entries'
    // subtitles begin with the balance.
    services->ledger.setBy("ravi");
    const auto last = entry(*services, asha, "gave", 10000, day(2024, 3, 10), "Oil, 5 litres",
                            std::string("2024-03-25"));
    // The mode shows as "UPI", and the rule link shows as "Recurring", even though both were set
    // after the entry was created. Headings get empty subtitle and amount cells.
    services->ledger.update(last, {{"mode", "upi"}, {"rule", "r1"}});
    openWindow();
    PartyScreen* page = open(asha);
    QCOMPARE(rows(page), (QStringList{"10 MAR 2024", "Oil, 5 litres", "You got", "5 MAR 2024",
                                      "You gave", "1 MAR 2024", "Rice"}));
    QCOMPARE(rows(page, PartyEntriesModel::SubtitleRole),
             (QStringList{"", "ravi · UPI · due 25 Mar 2024 · Recurring · Balance ₹300.00",
                          "Balance ₹200.00", "", "Balance ₹800.00", "", "Balance ₹500.00"}));
    QCOMPARE(rows(page, PartyEntriesModel::AmountRole),
             (QStringList{"", "₹100.00", "₹600.00", "", "₹300.00", "", "₹500.00"}));
    QVERIFY(!page->overview()->findChild<QLabel*>("noEntries")->isVisible());
    // The headings and the top cannot be chosen; the arrow keys go from entry to entry.
    QCOMPARE(page->entries()->flags(page->entries()->index(1, 0)), Qt::NoItemFlags);
    page->entryList()->setFocus();
    page->entryList()->setCurrentIndex(rowOf(page, last));
    // From the Oil entry, Down goes to "You got" on the same day. The next Down skips the "5 MAR
    // 2024" heading and lands on "You gave".
    QTest::keyClick(page->entryList(), Qt::Key_Down);
    QCOMPARE(page->entryList()->currentIndex().data().toString(), QString("You got"));
    QTest::keyClick(page->entryList(), Qt::Key_Down);
    QCOMPARE(page->entryList()->currentIndex().data().toString(), QString("You gave"));
  }

  // None of these parties has due_days or a due date on the entry, so an entry falls due on its
  // own date. On 20 Mar it is "Unpaid since Today"; on 1 Mar it is 19 days overdue. An explicit
  // due date adds "· due 25 Mar 2024" instead. An advance shows "You'll give" and no unpaid line.
  void theHeaderSaysWhatIsOwedAndSince_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("minor");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("line");
    QTest::newRow("owing, due later") << "gave" << qint64(50000) << "2024-03-15"
                                      << "2024-03-25"
                                      << "You'll get"
                                      << "₹500.00"
                                      << "Unpaid since 15 Mar 2024 · due 25 Mar 2024";
    QTest::newRow("owing, due today") << "gave" << qint64(50000) << "2024-03-20"
                                      << ""
                                      << "You'll get"
                                      << "₹500.00"
                                      << "Unpaid since Today";
    QTest::newRow("overdue") << "gave" << qint64(50000) << "2024-03-01"
                             << ""
                             << "You'll get"
                             << "₹500.00"
                             << "Overdue 19 days · due since 1 Mar 2024";
    QTest::newRow("advance") << "got" << qint64(25000) << "2024-03-01"
                             << ""
                             << "You'll give"
                             << "₹250.00"
                             << "";
  }
  // Each row adds a single entry. A party with no limit must also leave the credit-limit bar
  // hidden.
  void theHeaderSaysWhatIsOwedAndSince() {
    QFETCH(QString, type);
    QFETCH(qint64, minor);
    QFETCH(QString, date);
    QFETCH(QString, due);
    QFETCH(QString, status);
    QFETCH(QString, amount);
    QFETCH(QString, line);
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders", "98765 43210");
    entry(*services, uid, type.toStdString(), minor, *vk::parseYmd(date.toStdString()), "",
          due.isEmpty() ? std::nullopt : std::optional<std::string>(due.toStdString()));
    openWindow();
    PartyScreen* page = open(uid);
    QCOMPARE(child<QLabel>(page, "balanceStatus")->text(), status);
    QCOMPARE(child<QLabel>(page, "balanceAmount")->text(), amount);
    auto* unpaid = child<QLabel>(page, "unpaidLine");
    // A hidden line is read as an empty string, so the advance row's "" checks that the line is
    // hidden, not just blank.
    QCOMPARE(unpaid->isVisible() ? unpaid->text() : QString(), line);
    QCOMPARE(child<QLabel>(page, "partyPhone")->text(), QString("98765 43210"));
    QVERIFY(!child<vk::ui::ProgressRow>(page, "limitBar")->isVisible());
  }

  // The limit "1,000" is 100000 paise. 50000/100000 gives 0.5, and exactly 100000 gives 1.0 and
  // stays green. At 100001 the fraction is held at 1.0, and only the colour turns to money-out
  // red.
  void theCreditLimitBar_data() {
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("red");
    QTest::newRow("half") << qint64(50000) << 0.5 << false;
    QTest::newRow("exactly at the limit") << qint64(100000) << 1.0 << false;
    QTest::newRow("a paisa over") << qint64(100001) << 1.0 << true;
  }
  void theCreditLimitBar() {
    QFETCH(qint64, balance);
    QFETCH(double, fraction);
    QFETCH(bool, red);
    vk::test::openBook(*services);
    // The limit is stored as text with a thousands comma; the label still reads ₹1,000.00.
    const auto uid = party(*services, "Asha Traders", "", "customer", {{"limit", "1,000"}});
    entry(*services, uid, "gave", balance, day(2024, 3, 20));
    openWindow();
    PartyScreen* page = open(uid);
    auto* bar = child<vk::ui::ProgressRow>(page, "limitBar");
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->fraction(), fraction);
    QCOMPARE(bar->colour(),
             vk::ui::color(red ? vk::ui::ColorRole::MoneyOut : vk::ui::ColorRole::MoneyIn));
    QCOMPARE(child<QLabel>(page, "limitText")->text(), QString("Credit limit ₹1,000.00"));
  }

  // The page is never reopened: adding an entry, and renaming the party, must both reach the open
  // page.
  void thePageRedrawsWhenTheStoreChanges() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    openWindow();
    PartyScreen* page = open(uid);
    QVERIFY(page->overview()->findChild<QLabel*>("noEntries")->isVisible());
    QCOMPARE(child<QLabel>(page, "balanceStatus")->text(), QString("Settled"));
    entry(*services, uid, "gave", 120000, day(2024, 3, 20), "Sugar");
    // The new entry is dated 20 Mar, so its heading reads "TODAY" rather than a date.
    QCOMPARE(rows(page), (QStringList{"TODAY", "Sugar"}));
    QCOMPARE(child<QLabel>(page, "balanceAmount")->text(), QString("₹1,200.00"));
    QVERIFY(!page->overview()->findChild<QLabel*>("noEntries")->isVisible());
    services->ledger.update(uid, {{"name", "Asha & Co"}});
    QCOMPARE(child<QLabel>(page, "pageTitle")->text(), QString("Asha & Co"));
  }

  // --- Deleting ---------------------------------------------------------------------------------

  void deletingAnEntryOffersUndoThatBringsItBackWithItsUid() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    const auto kept = entry(*services, uid, "gave", 50000, day(2024, 3, 1), "Rice");
    const auto gone = entry(*services, uid, "gave", 30000, day(2024, 3, 5), "Dal");
    openWindow();
    PartyScreen* page = open(uid);
    page->entryList()->setFocus();
    page->entryList()->setCurrentIndex(rowOf(page, gone));
    QTest::keyClick(page->entryList(), Qt::Key_Delete);
    QCOMPARE(rows(page), (QStringList{"1 MAR 2024", "Rice"}));
    QCOMPARE(notice()->text(), QString("Entry deleted"));
    // It stays until the user undoes or closes it.
    QVERIFY(notice()->closeButton()->isVisible());
    QTest::mouseClick(notice()->actionButton(), Qt::LeftButton);
    // Undo brings back the very same record: rowOf finds it again by its old uid, and its del flag
    // is cleared.
    QCOMPARE(rows(page), (QStringList{"5 MAR 2024", "Dal", "1 MAR 2024", "Rice"}));
    QVERIFY(rowOf(page, gone).isValid());
    QVERIFY(!services->ledger.get(gone)->del);
    QVERIFY(services->ledger.get(kept));
  }

  // Moving a row leftwards by half its width deletes it. A 60 px move only shifts the row, then
  // springs back on release. The deletion threshold lies somewhere between these two distances.
  void anEntrySwipedTowardsTheStartIsDeleted() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    const auto swiped = entry(*services, uid, "gave", 50000, day(2024, 3, 1), "Rice");
    openWindow();
    PartyScreen* page = open(uid);
    QWidget* viewport = page->entryList()->viewport();
    const QRect row = page->entryList()->visualRect(rowOf(page, swiped));
    // A move event carries no triggering button, only the held LeftButton; press and release name
    // LeftButton as the button that changed.
    auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent event(type, at, viewport->mapToGlobal(at),
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                        Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    };
    // The press lands 20 px inside the row's right edge, leaving room to drag left across the row.
    const QPoint start(row.right() - 20, row.center().y());
    // A short swipe springs back.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start - QPoint(60, 0), Qt::LeftButton);
    QVERIFY(page->entryList()->swipe().offset < 0);
    send(QEvent::MouseButtonRelease, start - QPoint(60, 0), Qt::NoButton);
    QVERIFY(!services->ledger.get(swiped)->del);
    // Releasing after a short drag must not count as a click that opens the entry.
    QCOMPARE(window->frame->overlayCount(), 0);  // and it did not open the entry either
    // A long one deletes.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start - QPoint(row.width() / 2, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start - QPoint(row.width() / 2, 0), Qt::NoButton);
    QVERIFY(services->ledger.get(swiped)->del);
    QCOMPARE(notice()->text(), QString("Entry deleted"));
  }

  // An entry linked to a bill is never deleted, whatever the role. A hand-written entry goes only
  // for owners and managers.
  void onlyOwnersAndManagersDeleteAndNeverABillsEntries_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("handEntryGoes");
    QTest::newRow("owner") << "owner" << true;
    QTest::newRow("manager") << "manager" << true;
    QTest::newRow("staff") << "staff" << false;
  }
  void onlyOwnersAndManagersDeleteAndNeverABillsEntries() {
    QFETCH(QString, role);
    QFETCH(bool, handEntryGoes);
    vk::test::openBook(*services, "business", role.toStdString());
    const auto uid = party(*services, "Asha Traders");
    const auto byHand = entry(*services, uid, "gave", 50000, day(2024, 3, 1));
    const auto fromBill = entry(*services, uid, "gave", 70000, day(2024, 3, 2));
    // Setting the bill field after creation is what makes this entry a bill's entry.
    services->ledger.update(fromBill, {{"bill", "bill0000000000001"}});
    openWindow();
    PartyScreen* page = open(uid);
    page->entryList()->setFocus();
    // The bill's entry is tried first for every role, including owner.
    for (const auto& [entryUid, goes] :
         {std::pair{fromBill, false}, std::pair{byHand, handEntryGoes}}) {
      page->entryList()->setCurrentIndex(rowOf(page, entryUid));
      QTest::keyClick(page->entryList(), Qt::Key_Delete);
      QCOMPARE(services->ledger.get(entryUid)->del, goes);
    }
  }

  // Writing (owner, staff) and deleting (owner only) are checked separately. With a phone on file,
  // the call button shows for every role, viewer included.
  void aViewerSeesNoWriteControls_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("owner") << "owner" << true << true;
    QTest::newRow("staff") << "staff" << true << false;
    QTest::newRow("viewer") << "viewer" << false << false;
  }
  void aViewerSeesNoWriteControls() {
    QFETCH(QString, role);
    QFETCH(bool, writes);
    QFETCH(bool, deletes);
    vk::test::openBook(*services, "business", role.toStdString());
    const auto uid = party(*services, "Asha Traders", "98765 43210");
    const auto byHand = entry(*services, uid, "gave", 50000, day(2024, 3, 1));
    const auto fromBill = entry(*services, uid, "gave", 70000, day(2024, 3, 2));
    services->ledger.update(fromBill, {{"bill", "bill0000000000001"}});
    // Adds a rule, so that the rule's switch and delete button exist and follow the delete right.
    services->ledger.addRule(10000, "week", day(2024, 3, 27), "Milk", uid, "gave");
    openWindow();
    PartyScreen* page = open(uid);
    QCOMPARE(child<QPushButton>(page, "gaveButton")->isVisible(), writes);
    QCOMPARE(child<QPushButton>(page, "gotButton")->isVisible(), writes);
    QCOMPARE(child<QToolButton>(page, "editButton")->isVisible(), writes);
    QVERIFY(child<QToolButton>(page, "callButton")->isVisible());
    QCOMPARE(child<QAction>(page, "deleteMenuAction")->isVisible(), deletes);
    QCOMPARE(child<vk::ui::ToggleSwitch>(page, "ruleSwitch")->isEnabled(), deletes);
    QCOMPARE(child<QToolButton>(page, "ruleDelete")->isVisible(), deletes);
    // Ctrl+G writes only with the right to.
    page->entryList()->setFocus();
    // Ctrl+G opens the new-entry sheet only for roles that may write. closeOverlays resets the
    // count before the next check.
    QTest::keyClick(page->entryList(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(window->frame->overlayCount(), writes ? 1 : 0);
    window->frame->closeOverlays();
    // A hand-written entry opens for editing only with the right to write; a bill's entry
    // always opens its bill.
    page->openEntry(rowOf(page, byHand));
    QCOMPARE(window->frame->overlayCount(), writes ? 1 : 0);
    window->frame->closeOverlays();
    // Opening a bill's entry pushes the bill page for every role, viewer included, instead of an
    // edit sheet.
    page->openEntry(rowOf(page, fromBill));
    QCOMPARE(window->frame->topPage()->objectName(), QString("billView"));
  }

  // A deleted party and a uid that was never stored both open the same deleted state. It has no
  // title and no write buttons.
  void aDeletedPartyShowsSo() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    services->ledger.deleteRecord(uid);
    openWindow();
    for (const std::string& link : {uid, std::string("nosuchparty00000")}) {
      PartyScreen* page = open(link);
      QVERIFY(page->showsDeleted());
      QCOMPARE(child<QLabel>(page, "deletedText")->text(), QString("This entry was deleted."));
      QVERIFY(child<QLabel>(page, "deletedText")->isVisible());
      QCOMPARE(child<QLabel>(page, "pageTitle")->text(), QString());
      QVERIFY(!child<QPushButton>(page, "gaveButton")->isVisible());
      // Popped each time, so the next open() finds a new page on top.
      window->frame->pop();
    }
  }

  // One confirmation deletes the party together with its entry and its rule, and leaves the page.
  // A single undo on the notice restores all three.
  void deletingThePartyTakesItsEntriesAndRulesAndUndoBringsThemBack() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    const auto e = entry(*services, uid, "gave", 50000, day(2024, 3, 1));
    const auto rule = services->ledger.addRule(10000, "week", day(2024, 3, 27), "", uid, "gave");
    openWindow();
    PartyScreen* page = open(uid);
    child<QAction>(page, "deleteMenuAction")->trigger();
    QCOMPARE(inOverlay<QLabel>("confirmText")->text(),
             QString("Asha Traders — all their entries will be deleted too."));
    QTest::mouseClick(inOverlay<QPushButton>("confirmButton"), Qt::LeftButton);
    // Depth 0 shows that the confirmed delete also closed the party page.
    QCOMPARE(window->frame->depth(), 0);
    QVERIFY(services->ledger.get(uid)->del && services->ledger.get(e)->del &&
            services->ledger.get(rule)->del);
    QCOMPARE(notice()->text(), QString("Asha Traders deleted"));
    QVERIFY(notice()->closeButton()->isVisible());
    QTest::mouseClick(notice()->actionButton(), Qt::LeftButton);
    QVERIFY(!services->ledger.get(uid)->del && !services->ledger.get(e)->del &&
            !services->ledger.get(rule)->del);
  }

  // Only this party's rule gets a tile, although the book holds two. Pausing and deleting act at
  // once, with no confirmation and no undo notice.
  void rulesArePausedAndDeletedOnTheSpot() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    const auto rule =
        services->ledger.addRule(250000, "month", day(2024, 4, 1), "Rent", uid, "got");
    services->ledger.addRule(10000, "week", day(2024, 3, 27), "", party(*services, "Other"),
                             "gave");
    openWindow();
    PartyScreen* page = open(uid);
    QCOMPARE(page->overview()->findChildren<QWidget*>("ruleTile").size(), 1);
    // 250000 paise reads ₹2,500.00; a "got" rule reads "You got", and "month" reads "Every month".
    QCOMPARE(child<QLabel>(page, "ruleTitle")->text(), QString("You got ₹2,500.00 · Every month"));
    QCOMPARE(child<QLabel>(page, "ruleSubtitle")->text(), QString("Next: 1 Apr 2024 · Rent"));
    auto* active = child<vk::ui::ToggleSwitch>(page, "ruleSwitch");
    QVERIFY(active->isChecked());
    QTest::mouseClick(active, Qt::LeftButton);
    // The switch writes active=false into the rule's stored data at once.
    QVERIFY(services->ledger.get(rule)->data.find("active")->isFalse());
    QVERIFY(!child<vk::ui::ToggleSwitch>(page, "ruleSwitch")->isChecked());
    QTest::mouseClick(child<QToolButton>(page, "ruleDelete"), Qt::LeftButton);
    QVERIFY(services->ledger.get(rule)->del);
    QVERIFY(!child<QWidget>(page, "ruleTile")->isVisible());
    QVERIFY(!notice()->isVisible());
  }

  // --- Reminders, QR, statement, balance link ------------------------------------------------

  void reminderTexts_data() {
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QString>("message");
    QTest::newRow("owing") << qint64(125050)
                           << "Namaste Asha Traders, ₹1,250.50 is due at Sharma Stores. Kindly pay "
                              "at the earliest. Thank you.\nPay by UPI: sharma@okicici";
    QTest::newRow("settled") << qint64(0) << "Your account with Sharma Stores: Settled";
    QTest::newRow("advance") << qint64(-25000)
                             << "Your account with Sharma Stores: Advance ₹250.00";
  }
  void reminderTexts() {
    QFETCH(qint64, balance);
    QFETCH(QString, message);
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders", "98765 43210");
    // A zero balance adds no entry, which leaves the party settled.
    if (balance != 0)
      entry(*services, uid, balance > 0 ? "gave" : "got", balance > 0 ? balance : -balance,
            day(2024, 3, 20));
    openWindow();
    PartyScreen* page = open(uid);
    QTest::mouseClick(child<QToolButton>(page, "remindAction"), Qt::LeftButton);
    QCOMPARE(inOverlay<QLabel>("sheetHeading")->text(), QString("Send a reminder"));
    QCOMPARE(inOverlay<QLabel>("reminderMessage")->text(), message);
    QTest::mouseClick(inOverlay<QPushButton>("whatsappButton"), Qt::LeftButton);
    // The link is checked against whatsappLink itself. It is also checked to carry only the digits
    // with 91 in front of the ten-digit number.
    QCOMPARE(links.last(),
             QString::fromStdString(vk::whatsappLink("98765 43210", message.toStdString(), "INR")));
    QVERIFY(links.last().startsWith("https://wa.me/919876543210?text="));
    // Choosing a channel closes the sheet; remind() opens it again for the next channel.
    QCOMPARE(window->frame->overlayCount(), 0);
    page->remind();
    QTest::mouseClick(inOverlay<QPushButton>("smsButton"), Qt::LeftButton);
    QCOMPARE(links.last(),
             QString::fromStdString(vk::smsLink("98765 43210", message.toStdString())));
    page->remind();
    QTest::mouseClick(inOverlay<QPushButton>("copyButton"), Qt::LeftButton);
    // Copy puts the whole text on the clipboard, shows "Copied" and closes the sheet.
    QCOMPARE(QGuiApplication::clipboard()->text(), message);
    QCOMPARE(notice()->text(), QString("Copied"));
    QCOMPARE(window->frame->overlayCount(), 0);
  }

  void withoutAPhoneTheReminderCanOnlyBeSharedOrCopied() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders");
    entry(*services, uid, "gave", 10000, day(2024, 3, 20));
    openWindow();
    PartyScreen* page = open(uid);
    QVERIFY(!child<QToolButton>(page, "callButton")->isVisible());
    page->remind();
    vk::ui::Overlay* sheet = window->frame->topOverlay();
    // Without a phone, the WhatsApp and SMS buttons are not created at all; findChild returns null
    // rather than a hidden button.
    QVERIFY(!sheet->findChild<QPushButton*>("whatsappButton"));
    QVERIFY(!sheet->findChild<QPushButton*>("smsButton"));
    QCOMPARE(inOverlay<QLabel>("noPhoneHint")->text(),
             QString("Add a mobile number to remind on WhatsApp or SMS."));
    // Here the share button leaves the reminder text on the clipboard, and no link reaches the
    // catcher.
    QTest::mouseClick(inOverlay<QPushButton>("shareButton"), Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith("Namaste Asha Traders"));
    QVERIFY(links.opened.isEmpty());
  }

  void callingDialsTheDigits() {
    vk::test::openBook(*services);
    // Traced: "+91 98765-43210" loses the plus, spaces and hyphen. That gives "919876543210", and
    // the 91 is not added a second time.
    const auto uid = party(*services, "Asha Traders", "+91 98765-43210");
    openWindow();
    QTest::mouseClick(child<QToolButton>(open(uid), "callButton"), Qt::LeftButton);
    QCOMPARE(links.last(), QString("tel:919876543210"));
  }

  // The ID is trimmed. An amount is added only when something is owed and the currency is INR; cu
  // is INR in every case. 125050 paise becomes am=1250.50. The shop name uses + for its space.
  void thePaymentQrHoldsTheUpiLink_data() {
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("upi");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QString>("link");
    QTest::newRow("rupees owed")
        << "INR"
        << " sharma@okicici " << qint64(125050)
        << "upi://pay?pa=sharma%40okicici&pn=Sharma+Stores&am=1250.50&cu=INR&tn=Vantro";
    QTest::newRow("nothing owed: the ID alone")
        << "INR"
        << "sharma@okicici" << qint64(-5000) << "upi://pay?pa=sharma%40okicici&cu=INR";
    QTest::newRow("dollars: no amount")
        << "USD"
        << "sharma@okicici" << qint64(125050) << "upi://pay?pa=sharma%40okicici&cu=INR";
    // '@', '&' and '=' are percent-encoded, so the whole text stays the one pa value and adds no
    // am parameter.
    QTest::newRow("an ampersand stays inside the ID")
        << "INR"
        << "x@y&am=99" << qint64(0) << "upi://pay?pa=x%40y%26am%3D99&cu=INR";
    QTest::newRow("no UPI ID") << "INR"
                               << "" << qint64(125050) << "";
  }
  void thePaymentQrHoldsTheUpiLink() {
    QFETCH(QString, currency);
    QFETCH(QString, upi);
    QFETCH(qint64, balance);
    QFETCH(QString, link);
    // The currency and UPI ID are set on the book itself, which the link is built from.
    vk::test::openBook(*services, "business", "owner", currency.toStdString(), upi.toStdString());
    const auto uid = party(*services, "Asha Traders");
    // A zero balance takes the "got" branch with a zero amount.
    entry(*services, uid, balance > 0 ? "gave" : "got", balance > 0 ? balance : -balance,
          day(2024, 3, 20));
    // The link is built straight from the book before any window exists, then the dialog is
    // checked against the same case.
    const auto made = vk::ui::paymentQrLink(*services->ledger.book(), balance);
    QCOMPARE(QString::fromStdString(made.value_or("")), link);
    openWindow();
    QTest::mouseClick(child<QToolButton>(open(uid), "qrAction"), Qt::LeftButton);
    QCOMPARE(inOverlay<QLabel>("dialogTitle")->text(), QString("Payment QR"));
    if (link.isEmpty()) {
      QCOMPARE(inOverlay<QLabel>("noUpiText")->text(),
               QString("Add your UPI ID in the business profile (More → Business profile) to show "
                       "a payment QR."));
      // With no UPI ID, the dialog explains where to add one and creates no QR widget.
      QVERIFY(!window->frame->topOverlay()->findChild<QWidget*>("paymentQr"));
    } else {
      QVERIFY(inOverlay<vk::ui::QrView>("paymentQr")->code().has_value());
      auto* amount = window->frame->topOverlay()->findChild<QLabel*>("qrAmount");
      // The amount label exists only when the party owes something.
      QCOMPARE(amount != nullptr, balance > 0);
    }
    QTest::mouseClick(inOverlay<QPushButton>("closeButton"), Qt::LeftButton);
    QCOMPARE(window->frame->overlayCount(), 0);
  }

  // The file name is built from the party name. Traced: "Shah & Sons (Pune)" turns each run of
  // spaces and punctuation into one hyphen, giving "Shah-Sons-Pune-". The file is saved in
  // Documents/Vantro Kuvi under the temporary home.
  void theStatementIsSavedUnderTheSafeNameAndOpened() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Shah & Sons (Pune)");
    entry(*services, uid, "gave", 50000, day(2024, 3, 1), "Rice");
    openWindow();
    PartyScreen* page = open(uid);
    auto* action = child<QToolButton>(page, "statementAction");
    QTest::mouseClick(action, Qt::LeftButton);
    // The button stays disabled until the statement is written, so a second click cannot start
    // another. The wait allows up to 15 seconds.
    QVERIFY(!action->isEnabled());  // one statement at a time
    QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 15000);
    const QString path = home.path() + "/Documents/Vantro Kuvi/statement-Shah-Sons-Pune-.pdf";
    // More than 1000 bytes shows the PDF got content, not just an empty file.
    QVERIFY(QFileInfo(path).size() > 1000);
    // The file is then opened through a file: URL, which the catcher keeps.
    QCOMPARE(links.last(), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QCOMPARE(notice()->text(), "Statement saved: " + QDir::toNativeSeparators(path));
  }

  // The menu action and the toolbar button open the same dialog. With no account and no server set
  // in these services, turning on backup reports the missing server and opens no link.
  void withoutAnAccountTheBalanceLinkAsksForBackup() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Asha Traders", "98765 43210");
    openWindow();
    PartyScreen* page = open(uid);
    child<QAction>(page, "balanceLinkMenuAction")->trigger();
    QCOMPARE(inOverlay<QLabel>("dialogTitle")->text(), QString("Balance link"));
    QTest::mouseClick(inOverlay<QPushButton>("cancelButton"), Qt::LeftButton);
    QCOMPARE(window->frame->overlayCount(), 0);
    QTest::mouseClick(child<QToolButton>(page, "balanceLinkAction"), Qt::LeftButton);
    QTest::mouseClick(inOverlay<QPushButton>("turnOnBackupButton"), Qt::LeftButton);
    QCOMPARE(inOverlay<QLabel>("serverProblem")->text(),
             QString("No server is set for sign-in and backup."));
    QVERIFY(links.opened.isEmpty());
  }

  // --- The linked business ----------------------------------------------------------------------

  void theLinkedBusinessSummary() {
    // The book and party records are built by hand, so the document can carry a business summary
    // keyed by the party's uid.
    vk::Rec book = vk::test::bookRec("b1", "Sharma Stores", "business", "INR");
    vk::Rec asha;
    asha.k = "party";
    asha.uid = "asha000000000001";
    asha.book = "b1";
    asha.data = vk::Object{{"name", "Asha Traders"}};
    vk::StoredDocument doc = vk::test::documentWith({std::move(book), std::move(asha)}, "b1");
    // Amounts come as text ("2340") or as numbers (4580.5, 1500), and both format as rupees.
    doc.business.set(
        vk::Key("asha000000000001"),
        vk::Object{
            {"due_shop", "2340"},
            {"due_all", 4580.5},
            {"items",
             vk::Array{
                 vk::Object{{"type", "bill"},
                            {"ref", "INV-7"},
                            {"date", "2024-03-18"},
                            {"due", "340"},
                            {"amount", "2340"}},
                 vk::Object{
                     {"type", "payment"}, {"ref", "upi"}, {"date", "2024-03-19"}, {"amount", 1500}},
                 vk::Object{
                     {"type", "payment"}, {"ref", ""}, {"date", "2024-03-20"}, {"amount", "10"}},
                 vk::Object{
                     {"type", "khata_sale"}, {"ref", "K-12"}, {"date", "bad"}, {"amount", "99"}},
                 vk::Object{{"type", "refund"},
                            {"ref", "R-1"},
                            {"date", "2024-03-01"},
                            {"amount", "5"}}}}});
    // The document is loaded into the ledger before the window opens, so the page finds the
    // summary on first build.
    services->ledger.adopt(std::move(doc));
    openWindow();
    PartyScreen* page = open("asha000000000001");
    auto* view = child<vk::ui::BusinessView>(page, "businessView");
    QVERIFY(view->isVisible());
    // due_shop becomes "Shop bills due" and due_all becomes "All books".
    QCOMPARE(child<QLabel>(view, "businessSubtitle")->text(),
             QString("Shop bills due: ₹2,340.00 · All books: ₹4,580.50"));
    // The item list starts collapsed; the toggle shows it.
    QVERIFY(!view->items()->isVisible());
    QTest::mouseClick(view->toggle(), Qt::LeftButton);
    QVERIFY(view->items()->isVisible());
    const auto* items = view->items()->model();
    // A bill reads "Bill" plus its ref. A payment's ref is upper-cased, and an empty ref leaves
    // just "Payment". khata_sale reads "Khata: ref", and refund reads "Khata payment ref".
    QCOMPARE(rowTexts(*items), (QStringList{"Bill INV-7", "Payment UPI", "Payment", "Khata: K-12",
                                            "Khata payment R-1"}));
    // A bill adds its due amount to the subtitle. An unparseable date such as "bad" is shown as it
    // is. The 19th and 20th read "Yesterday" and "Today".
    QCOMPARE(rowTexts(*items, vk::ui::BusinessItemsModel::SubtitleRole),
             (QStringList{"18 Mar 2024 · due ₹340.00", "Yesterday", "Today", "bad", "1 Mar 2024"}));
    QCOMPARE(rowTexts(*items, vk::ui::BusinessItemsModel::AmountRole),
             (QStringList{"₹2,340.00", "₹1,500.00", "₹10.00", "₹99.00", "₹5.00"}));
    // A party without a summary shows no panel.
    const auto other = party(*services, "Ravi");
    QVERIFY(!child<vk::ui::BusinessView>(open(other), "businessView")->isVisible());
  }

  // --- The keyboard -----------------------------------------------------------------------------

  void fromTheListToANewEntryByKeyboard() {
    vk::test::openBook(*services);
    party(*services, "Asha Traders");
    const auto ravi = party(*services, "Ravi Kumar");
    openWindow();
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    auto* parties = dynamic_cast<vk::ui::PartiesScreen*>(shell->currentPage());
    parties->list()->setFocus();
    QTest::keyClick(parties->list(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(parties->searchField(), "ravi");
    QTest::keyClick(parties->searchField(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* page = dynamic_cast<PartyScreen*>(window->frame->topPage());
    QVERIFY(page);
    QCOMPARE(page->partyUid(), ravi);
    // The tooltips carry the shortcuts: Ctrl+G for gave and Ctrl+R for got.
    QCOMPARE(child<QPushButton>(page, "gaveButton")->toolTip(), QString("You gave (Ctrl+G)"));
    QCOMPARE(child<QPushButton>(page, "gotButton")->toolTip(), QString("You got (Ctrl+R)"));
    // Sent to the focused widget, so it also checks that focus is inside the new page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    // The entry sheet opens for this party, for a "got" entry.
    vk::ui::Overlay* sheet = window->frame->topOverlay();
    QVERIFY(sheet);
    QStringList texts;
    for (QLabel* label : sheet->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.contains("You got") && texts.contains("Ravi Kumar"),
             qPrintable(texts.join('|')));
  }

  // A supplier's two buttons read "You paid" and "You got goods" instead of gave and got.
  void aSuppliersButtonsSayPaidAndGotGoods() {
    vk::test::openBook(*services);
    const auto uid = party(*services, "Bharat Wholesale", "", "supplier");
    openWindow();
    PartyScreen* page = open(uid);
    QCOMPARE(child<QPushButton>(page, "gaveButton")->text(), QString("You paid"));
    QCOMPARE(child<QPushButton>(page, "gotButton")->text(), QString("You got goods"));
  }

  // --- Collect dues -----------------------------------------------------------------------------

  void collectDuesListsWhoOwesMostOverdueFirst() {
    vk::test::openBook(*services);
    const auto asha = party(*services, "Asha Traders", "98765 43210");
    const auto ravi = party(*services, "Ravi Kumar", "", "customer", {{"due_days", "30"}});
    const auto meena = party(*services, "Meena", "99001 22334");
    const auto bharat = party(*services, "Bharat", "90000 00000", "supplier");
    entry(*services, asha, "gave", 50000, day(2024, 3, 10));    // 10 days overdue
    entry(*services, ravi, "gave", 900000, day(2024, 3, 10));   // due 9 April
    entry(*services, meena, "gave", 300000, day(2024, 3, 19));  // 1 day overdue
    entry(*services, bharat, "got", 500000, day(2024, 3, 1));   // the shop owes him
    openWindow();
    vk::ui::showRemindersScreen(window->frame, services->ui);
    auto* screen = dynamic_cast<vk::ui::RemindersScreen*>(window->frame->topPage());
    QVERIFY(screen);
    QCOMPARE(rowTexts(*screen->model()), (QStringList{"Asha Traders", "Meena", "Ravi Kumar"}));
    QCOMPARE(rowTexts(*screen->model(), vk::ui::DuesModel::SubtitleRole),
             (QStringList{"₹500.00 · Overdue 10 days", "₹3,000.00 · Overdue 1 days",
                          "₹9,000.00 · no phone"}));
    // 500 + 3,000 + 9,000 gives ₹12,500.00. The give side stays ₹0.00 although the shop owes
    // Bharat ₹5,000.
    QCOMPARE(screen->totals()->getText(), QString("₹12,500.00"));
    QCOMPARE(screen->totals()->giveText(), QString("₹0.00"));
    QCOMPARE(child<QLabel>(screen, "infoTitle")->text(), QString("Want automatic reminders?"));

    // The row's WhatsApp button sends the reminder; W and S do it from the keyboard.
    auto* list = screen->list();
    const QRect row = list->visualRect(screen->model()->index(0, 0));
    // The 10.5 px and 1 px insets stand for the area where the row's buttons are laid out. If they
    // do not match the list's painting, the click misses the WhatsApp button.
    const QRectF content = QRectF(row).adjusted(10.5, 1, -10.5, -1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      vk::ui::dueButtonRect(content, vk::ui::Channel::WhatsApp).center().toPoint());
    // The expected text is built by reminderText for Asha's 50000 paise, independently of the row.
    const std::string reminder =
        vk::reminderText(*services->ledger.book(), *services->ledger.get(asha), 50000);
    QCOMPARE(links.last(),
             QString::fromStdString(vk::whatsappLink("98765 43210", reminder, "INR")));
    QCOMPARE(window->frame->topPage(), screen);  // the button did not open the party
    list->setFocus();
    list->setCurrentIndex(screen->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_S);
    // An SMS link uses the bare ten digits without 91, and the body encodes spaces as +.
    QVERIFY(links.last().startsWith("sms:9900122334?body=Namaste+Meena"));
    // Ravi has no phone, so W must add nothing; the count is compared, since last() would still
    // show Meena's link.
    const int sent = int(links.opened.size());
    list->setCurrentIndex(screen->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_W);  // no phone: nothing to send
    QCOMPARE(int(links.opened.size()), sent);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dynamic_cast<PartyScreen*>(window->frame->topPage())->partyUid(), ravi);

    // Paid up: nobody is left.
    window->frame->pop();
    for (const auto& uid : {asha, ravi, meena})
      entry(*services, uid, "got", services->ledger.status(uid).balance, day(2024, 3, 20));
    QCOMPARE(screen->model()->rowCount(), 0);
    QVERIFY(child<QLabel>(screen, "nobodyOwes")->isVisible());
    QCOMPARE(child<QLabel>(screen, "nobodyOwes")->text(),
             QString("Nobody owes you money right now."));
  }
};

// Creates the application and runs every private slot of PartyTest. The moc include is needed
// because both Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(PartyTest)
#include "ui_party_test.moc"
