// The account in the running program, against the development server: syncing follows the
// sign-in (and waits for the khata to load), the window coming back asks for a sync only when
// nothing recurring was written, and without a server everything but the account works.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "cloud_fixture.h"
#include "core/khata/party_status.h"
#include "platform/qt_scheduler.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/party_screen.h"

using vk::test::CloudDevice;
using vk::test::waitUntil;

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
const QString kSignedOutTip = QStringLiteral("Not backed up — tap to turn on backup");

}  // namespace

class CloudAppTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }

  void signingInStartsSyncingAndSigningOutStopsIt() {
    CloudDevice device;
    device.seed();
    QVERIFY(device.open());
    QVERIFY(!device.cloud().running());
    QTRY_VERIFY(device.syncButton());
    QCOMPARE(device.syncButton()->toolTip(), kSignedOutTip);

    // The button's tooltips, in the order they were shown.
    std::vector<QString> shown;
    vk::ui::SyncStatus& status = device.app->services().syncStatus();
    const vk::ui::Subscription watch(
        status.observers(), [&] { shown.push_back(vk::ui::syncLook(status.state()).tooltip); });

    QVERIFY(device.signIn());
    QVERIFY(device.cloud().running());  // at once: the session tells before it answers
    QVERIFY(device.waitSynced());
    QCOMPARE(device.ledger().owner(), std::optional<std::string>("ravi"));
    QCOMPARE(device.cloud().lastRun().sent, 1);  // the book
    QCOMPARE(device.syncButton()->toolTip(), QString("Backed up"));
    QVERIFY(std::find(shown.begin(), shown.end(), QString("Syncing…")) != shown.end());
    QVERIFY(device.booksOnAnotherComputer().find("Ravi Stores") != std::string::npos);

    // New records carry the signed-in user's name while the engine runs, and only then.
    const std::string before = device.ledger().addParty("Asha", "", "customer");
    QCOMPARE(device.ledger().get(before)->s("by"), std::string("ravi"));
    device.signOut();
    QVERIFY(!device.cloud().running());
    QCOMPARE(device.syncButton()->toolTip(), kSignedOutTip);
    const std::string after = device.ledger().addParty("Meena", "", "customer");
    QCOMPARE(device.ledger().get(after)->s("by"), std::string());
  }

  void aSavedSignInSyncsOnceTheKhataHasLoaded() {
    CloudDevice device;
    device.seed();
    const auto login = device.loginWithCli();
    QCOMPARE(login.status, 0);
    QCOMPARE(login.out, std::string("signed in ravi\n"));

    // Whenever a run begins, the stored khata must already be in the store.
    auto store = vk::SqliteStore::open(device.dataFolder());
    device.app = std::make_unique<vk::VantroApp>(std::move(store), &device.clock);
    int runs = 0;
    bool loadedAtEveryRun = true;
    bool wasSyncing = false;
    const vk::ui::Subscription watch(device.cloud().observers(), [&] {
      if (device.cloud().syncing() && !wasSyncing) {
        ++runs;
        loadedAtEveryRun = loadedAtEveryRun && device.ledger().ready();
      }
      wasSyncing = device.cloud().syncing();
    });
    device.app->start();
    QVERIFY(device.waitSynced());
    QVERIFY(device.session().username() == std::optional<std::string>("ravi"));
    QCOMPARE(runs, 1);
    QVERIFY(loadedAtEveryRun);
    QVERIFY(device.booksOnAnotherComputer().find("Ravi Stores") != std::string::npos);
  }

  void theFirstSyncWaitsForTheKhataToLoad() {
    CloudDevice device;
    device.seed();
    QCOMPARE(device.loginWithCli().status, 0);
    // The account's services beside a store whose khata is not read yet.
    auto store = vk::SqliteStore::open(device.dataFolder());
    vk::QtScheduler scheduler;
    vk::Ledger ledger(device.clock, scheduler, store.get());
    vk::AppAccount account(ledger, *store, device.dataFolder(), scheduler, device.clock);
    account.start();
    QVERIFY(waitUntil([&] { return account.session().ready(); }));
    QCOMPARE(account.session().username(), std::optional<std::string>("ravi"));
    QVERIFY(!account.cloud().running());

    ledger.load();
    QVERIFY(account.cloud().running());
    QVERIFY(waitUntil([&] { return !account.cloud().syncing() && ledger.last(); }));
    QCOMPARE(ledger.dirtyCount(), std::size_t(0));
    QVERIFY(device.booksOnAnotherComputer().find("Ravi Stores") != std::string::npos);
  }

  void comingBackSyncsOnlyWhenNothingRecurringWasWritten_data() {
    QTest::addColumn<bool>("ruleFallsDue");
    QTest::newRow("nothing falls due") << false;
    QTest::newRow("a monthly rule falls due") << true;
  }
  void comingBackSyncsOnlyWhenNothingRecurringWasWritten() {
    QFETCH(bool, ruleFallsDue);
    CloudDevice device;
    // The rule's first entry is due tomorrow.
    device.seed([](vk::Ledger& ledger) {
      const std::string party = ledger.addParty("Kiran", "", "customer");
      ledger.addRule(150000, "month", ledger.today().plusDays(1), "Rent", party, "gave");
    });
    QCOMPARE(device.loginWithCli().status, 0);
    QVERIFY(device.open());
    QVERIFY(device.waitSynced());

    device.app->window().hide();
    device.clock.advance(ruleFallsDue ? kDayMs : 60'000);
    device.app->window().show();
    if (ruleFallsDue) {
      // The written entry is an edit: the engine syncs it by itself a few seconds later.
      QVERIFY(device.ledger().dirtyCount() > 0);
      QVERIFY(!device.cloud().syncing());
    } else {
      QVERIFY(device.cloud().syncing());
    }
    QVERIFY(device.waitSynced());
  }

  void withoutAServerEverythingButTheAccountWorks() {
    CloudDevice device(false);
    device.seed();
    QVERIFY(device.open());
    QTRY_COMPARE(device.gate()->page(), vk::ui::Gate::Page::Home);
    QVERIFY(!device.app->account().api().configured());
    QVERIFY(!device.session().username());

    QTest::mouseClick(device.syncButton(), Qt::LeftButton);
    vk::ui::Overlay* dialog = device.frame().topOverlay();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString("backupDialog"));
    QCOMPARE(dialog->findChild<QLabel*>("serverProblem")->text(),
             QString("No server is set for sign-in and backup."));
    QVERIFY(!dialog->findChild<QLabel*>("loginCommand"));
    dialog->dismissNow();

    // The khata goes on as ever: a party and its entry, nothing waiting on a server.
    const std::string party = device.ledger().addParty("Asha", "98765 43210", "customer");
    device.ledger().addEntry(50000, "", party, "gave");
    QCOMPARE(device.ledger().status(party).balance, std::int64_t(50000));
    vk::ui::showPartyScreen(&device.frame(), device.app->services(), party);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(device.frame().topPage());
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QToolButton*>("balanceLinkAction"), Qt::LeftButton);
    QCOMPARE(device.frame().topOverlay()->objectName(), QString("balanceLinkDialog"));
    QVERIFY(!device.cloud().syncing());
  }
};

QTEST_MAIN(CloudAppTest)
#include "cloud_app_test.moc"
