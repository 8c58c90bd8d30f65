// The account on the screens, against the development server: the title bar's sync button
// follows the engine through its states and syncs when pressed, signed out it says how to sign
// in, and the balance link on the party page and in Collect dues is the server's.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "cloud_fixture.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/reminders_screen.h"

using vk::test::CloudDevice;
using vk::test::waitUntil;

namespace {

const QString kSignedOutTip = QStringLiteral("Not backed up — tap to turn on backup");

QString tipOf(CloudDevice& device) {
  return device.syncButton()->toolTip();
}

void press(CloudDevice& device) {
  QTest::mouseClick(device.syncButton(), Qt::LeftButton);
}

// The open sheet or dialog, by its object name; null when another one (or none) is on top.
vk::ui::Overlay* overlayNamed(CloudDevice& device, const QString& name) {
  vk::ui::Overlay* top = device.frame().topOverlay();
  return top && top->objectName() == name && !top->isClosing() ? top : nullptr;
}

QString text(QWidget* root, const char* name) {
  auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

}  // namespace

class CloudScreensTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }

  void theSyncButtonFollowsTheEngine() {
    CloudDevice device;
    device.seed();
    QVERIFY(device.open());
    QTRY_VERIFY(device.syncButton());
    QCOMPARE(tipOf(device), kSignedOutTip);

    QVERIFY(device.signIn());
    QVERIFY(device.waitSynced());
    QCOMPARE(tipOf(device), QString("Backed up"));
    device.savePicture(QStringLiteral("cloud-home-backed-up"));

    // An edit waits for the engine's timer.
    device.ledger().addParty("Asha", "", "customer");
    QCOMPARE(tipOf(device), QString("Changes waiting to sync"));

    // No server: the run fails as offline and the change stays waiting.
    device.server->stop();
    press(device);
    QCOMPARE(tipOf(device), QString("Syncing…"));
    QTRY_COMPARE_WITH_TIMEOUT(device.notice(), QString("Could not sync — will retry"),
                              vk::test::kNetworkWaitMs);
    QCOMPARE(tipOf(device), QString("Offline — changes are kept and sent later"));
    QCOMPARE(device.ledger().dirtyCount(), std::size_t(1));
    device.savePicture(QStringLiteral("cloud-home-offline"));

    // Back: the button sends it, after the run that a timer (here: the test) began meanwhile.
    device.server->restart();
    device.cloud().syncNow();
    press(device);
    QTRY_COMPARE_WITH_TIMEOUT(device.notice(), QString("Backed up"), vk::test::kNetworkWaitMs);
    QCOMPARE(tipOf(device), QString("Backed up"));
    QCOMPARE(device.ledger().dirtyCount(), std::size_t(0));

    // The server ends the session: the device is signed out and the engine stops.
    device.server->revoke(CloudDevice::kUser);
    press(device);
    QVERIFY(waitUntil([&] { return !device.session().username(); }));
    QVERIFY(!device.cloud().running());
    QCOMPARE(tipOf(device), kSignedOutTip);
  }

  void signedOutTheButtonSaysHowToSignIn() {
    CloudDevice device;
    device.seed();
    QVERIFY(device.open());
    QTRY_VERIFY(device.syncButton());
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(
        device.app->window().findChild<QWidget*>(QStringLiteral("homeShell")));
    QVERIFY(shell);
    // For the picture: the rail is placed and the layout has settled at the window's width.
    QTRY_VERIFY(shell->railShown());
    QTest::qWait(300);
    press(device);
    vk::ui::Overlay* help = overlayNamed(device, "backupDialog");
    QVERIFY(help);
    QCOMPARE(text(help, "loginCommand"),
             QString("vantro-cli login --user NAME\n"
                     "vantro-cli login --customer --user EMAIL-OR-MOBILE"));
    QVERIFY(text(help, "serverProblem").isEmpty());
    device.savePicture(QStringLiteral("cloud-sign-in-help"));
    help->dismissNow();

    // The balance link needs an account too, and leads to the same help.
    const std::string party = device.ledger().addParty("Asha", "98765 43210", "customer");
    vk::ui::showPartyScreen(&device.frame(), device.app->services(), party);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(device.frame().topPage());
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QToolButton*>("balanceLinkAction"), Qt::LeftButton);
    vk::ui::Overlay* explained = overlayNamed(device, "balanceLinkDialog");
    QVERIFY(explained);
    QTest::mouseClick(explained->findChild<QPushButton*>("turnOnBackupButton"), Qt::LeftButton);
    QTRY_VERIFY(overlayNamed(device, "backupDialog"));
  }

  void theBalanceLinkComesFromTheServer() {
    CloudDevice device;
    device.seed();
    QCOMPARE(device.loginWithCli().status, 0);
    QVERIFY(device.open());
    QVERIFY(device.waitSynced());

    // A party made a moment ago, not on the server yet: the link's own sync sends it first.
    vk::Ledger& ledger = device.ledger();
    const std::string party = ledger.addParty("Asha Traders", "98765 43210", "customer");
    ledger.addEntry(50000, "", party, "gave");
    vk::ui::showPartyScreen(&device.frame(), device.app->services(), party);
    auto* page = dynamic_cast<vk::ui::PartyScreen*>(device.frame().topPage());
    QVERIFY(page);
    auto* action = page->findChild<QToolButton*>("balanceLinkAction");
    QTest::mouseClick(action, Qt::LeftButton);
    QVERIFY(!action->isEnabled());  // one link at a time
    QCOMPARE(device.notice(), QString("Getting the balance link…"));
    QVERIFY(waitUntil([&] { return overlayNamed(device, "remindSheet") != nullptr; }));
    QVERIFY(action->isEnabled());

    // The same party's link, asked of the engine directly, is the one the sheet sends.
    std::optional<vk::ShareLinkResult> asked;
    device.cloud().shareLink(party, [&](vk::ShareLinkResult r) { asked = std::move(r); });
    QVERIFY(waitUntil([&] { return asked.has_value(); }));
    QVERIFY(asked->url);
    const QString url = QString::fromStdString(*asked->url);
    QVERIFY(url.startsWith(QString::fromStdString(device.server->url()) + "/b/"));
    vk::ui::Overlay* sheet = overlayNamed(device, "remindSheet");
    QVERIFY(sheet);
    QCOMPARE(static_cast<vk::ui::BottomSheet*>(sheet)->heading()->text(),
             QString("Send the balance link"));
    QVERIFY(text(sheet, "reminderMessage").startsWith("Namaste Asha Traders, ₹500.00 is due"));
    QVERIFY(text(sheet, "reminderMessage").endsWith("\nSee your account: " + url));
    QVERIFY(!device.frame().notice()->isVisible());  // the wait's notice is gone
    QTest::qWait(500);                               // the sheet has slid up
    device.savePicture(QStringLiteral("cloud-balance-link-sheet"));
    sheet->dismissNow();
    device.frame().pop();

    // Collect dues offers the link on each row while signed in.
    vk::ui::showRemindersScreen(&device.frame(), device.app->services());
    auto* dues = dynamic_cast<vk::ui::RemindersScreen*>(device.frame().topPage());
    QVERIFY(dues);
    // The rows are made again whenever the store changes (a sync does): asked for afresh.
    const auto firstRow = [dues] { return dues->model()->index(0, 0); };
    QVERIFY(firstRow().data(vk::ui::DuesModel::LinkShownRole).toBool());
    const QRectF content =
        QRectF(dues->list()->visualRect(firstRow())).adjusted(10.5, 1, -10.5, -1);
    device.savePicture(QStringLiteral("cloud-collect-dues"));
    // A run under way (a timer's) is waited for: the link's own sync is not refused.
    device.cloud().syncNow();
    QVERIFY(device.cloud().syncing());
    QTest::mouseClick(dues->list()->viewport(), Qt::LeftButton, {},
                      vk::ui::balanceLinkRect(content, true).center().toPoint());
    QVERIFY(waitUntil([&] { return overlayNamed(device, "remindSheet") != nullptr; }));
    QVERIFY(text(overlayNamed(device, "remindSheet"), "reminderMessage").endsWith(url));
    QCOMPARE(device.frame().topPage(), dues);  // the button did not open the party
    overlayNamed(device, "remindSheet")->dismissNow();

    // Without the server the link cannot be made: a notice says why, and no sheet opens.
    device.server->stop();
    dues->list()->setFocus();
    dues->list()->setCurrentIndex(firstRow());
    QTest::keyClick(dues->list(), Qt::Key_L);
    QTRY_COMPARE_WITH_TIMEOUT(device.notice(),
                              QString("Could not reach ZURO — check your internet connection."),
                              vk::test::kNetworkWaitMs);
    QVERIFY(!device.frame().topOverlay());

    // Signed out, the rows offer no link.
    device.signOut();
    QVERIFY(!firstRow().data(vk::ui::DuesModel::LinkShownRole).toBool());
  }
};

QTEST_MAIN(CloudScreensTest)
#include "cloud_screens_test.moc"
