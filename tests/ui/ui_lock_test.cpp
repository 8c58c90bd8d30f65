// The PIN pad, the lock screen over everything, and the PIN set-up dialog.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "fixture.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/home_shell.h"
#include "ui/screens/lock_screen.h"
#include "ui/widgets/pin_pad.h"

using vk::test::child;

namespace {

// Clicks the keypad buttons named "pinKey" followed by each digit, stopping at the string's end.
void typePin(vk::ui::PinPad* pad, const char* digits) {
  for (const char* d = digits; *d; ++d)
    QTest::mouseClick(child<QAbstractButton>(pad, qPrintable(QString("pinKey") + *d)),
                      Qt::LeftButton);
}

}  // namespace

class LockTest : public QObject {
  Q_OBJECT

  std::unique_ptr<vk::test::Services> services;
  std::unique_ptr<vk::test::Window> window;

  void openHome() {
    services->ledger.adopt(
        vk::test::documentWith({vk::test::bookRec("b1", "Ravi Stores", "business", "INR")}, "b1"));
    window = std::make_unique<vk::test::Window>(*services);
  }
  vk::ui::PinPad* lockPad() const { return window->root->lockScreen()->pad(); }
  // Away from the window for the given time, by the lock's clock.
  void goAway(std::int64_t ms) {
    services->lock.paused();
    services->clock.advance(ms);
    services->lock.resumed();
  }

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }
  void init() { services = std::make_unique<vk::test::Services>(); }
  void cleanup() {
    window.reset();
    services.reset();
  }

  void padHandsOverFourDigitsAndIgnoresAFifth() {
    QStringList delivered;
    vk::ui::PinPad pad("Enter your PIN", [&](const QString& pin) { delivered << pin; });
    pad.show();
    // "120" gives three digits, and Backspace removes the 0. The keys 5 and 9 then make "1259". A
    // fifth digit (7) is ignored, so entered stays at 4.
    typePin(&pad, "120");
    QCOMPARE(pad.entered(), 3);
    QTest::mouseClick(child<QAbstractButton>(&pad, "pinBackspace"), Qt::LeftButton);
    // The keyboard's digits work too.
    QTest::keyClick(&pad, Qt::Key_5);
    QTest::keyClick(&pad, Qt::Key_9);
    QCOMPARE(pad.entered(), 4);
    QTest::keyClick(&pad, Qt::Key_7);
    QCOMPARE(pad.entered(), 4);
    // Handed over a moment later, so the fourth dot is seen.
    QVERIFY(delivered.isEmpty());
    // Delivery is delayed, so the list is still empty right after the fourth digit, and
    // QTRY_COMPARE waits for it.
    QTRY_COMPARE(delivered, QStringList{"1259"});
  }

  void aNewTitleOrMessageEmptiesThePadAndAPendingPinIsDropped() {
    QStringList delivered;
    vk::ui::PinPad pad("Choose a 4-digit PIN", [&](const QString& pin) { delivered << pin; });
    typePin(&pad, "12");
    // Setting the title it already has keeps the digits. A different title empties the pad.
    pad.setTitle("Choose a 4-digit PIN");
    QCOMPARE(pad.entered(), 2);
    pad.setTitle("Enter the PIN again");
    QCOMPARE(pad.entered(), 0);
    typePin(&pad, "3456");
    // The four digits "3456" were waiting to be handed over. Setting a message empties the pad and
    // drops them, and the 200 ms wait shows nothing arrives later.
    pad.setMessage("The PINs did not match — try again");
    QCOMPARE(pad.entered(), 0);
    QTest::qWait(200);
    QVERIFY(delivered.isEmpty());
  }

  void aStoredPinLocksTheWindowUntilTheRightPinIsEntered() {
    services->lock.setPin("2580");
    openHome();
    QVERIFY(!window->root->covered());
    // load reads the stored PIN again, as at start, and locks the window. The frame is hidden
    // under the lock screen, and the pad takes the focus.
    services->lock.load();  // as at start
    QVERIFY(window->root->covered());
    QVERIFY(window->root->lockScreen()->isVisible());
    QVERIFY(!window->frame->isVisible());
    QCOMPARE(lockPad()->title(), QString("Enter your PIN"));
    QVERIFY(lockPad()->hasFocus());

    for (const char* wrong : {"1111", "2581"}) {
      QTest::keyClicks(lockPad(), wrong);
      // Each wrong PIN shows "Wrong PIN", empties the pad and leaves the lock locked.
      QTRY_COMPARE(lockPad()->message(), QString("Wrong PIN"));
      QTRY_COMPARE(lockPad()->entered(), 0);
      QVERIFY(services->lock.locked());
    }
    QTest::keyClicks(lockPad(), "2580");
    QTRY_VERIFY(!window->root->covered());
    QVERIFY(!services->lock.locked());
    QVERIFY(window->frame->isVisible());
  }

  void theLockCoversOpenSheetsAndTheyAreThereAfterwards() {
    services->lock.setPin("0000");
    openHome();
    auto* shell = dynamic_cast<vk::ui::HomeShell*>(window->gate()->pageWidget());
    shell->openBookSwitcher();
    auto* sheet = window->frame->topOverlay();
    QVERIFY(sheet && sheet->isVisible());

    // An absence of exactly 45,000 ms does not lock the window, while 45,001 ms does.
    goAway(45'000);
    QVERIFY(!window->root->covered());
    goAway(45'001);
    QVERIFY(window->root->covered());
    QVERIFY(!sheet->isVisible());
    // Keys go to the lock screen, never to the sheet below.
    QTest::keyClick(lockPad(), Qt::Key_Escape);
    // The sheet is hidden but not closed. Escape goes to the pad, and the sheet stays the top
    // overlay.
    QCOMPARE(window->frame->topOverlay(), sheet);

    QTest::keyClicks(lockPad(), "0000");
    QTRY_VERIFY(!window->root->covered());
    // After unlocking, the same sheet is still on top and visible again.
    QCOMPARE(window->frame->topOverlay(), sheet);
    QVERIFY(sheet->isVisible());
  }

  void pinDialogSetsThePinWhenBothEntriesMatch() {
    openHome();
    std::optional<bool> answer;
    // The callback reports whether a PIN was set. The dialog opens as the frame's top overlay,
    // named "pinDialog".
    vk::ui::showPinSetup(window->frame, services->lock, [&](bool set) { answer = set; });
    auto* dialog = window->frame->topOverlay();
    QCOMPARE(dialog->objectName(), QString("pinDialog"));
    auto* pad = child<vk::ui::PinPad>(dialog, "pinPad");
    QCOMPARE(pad->title(), QString("Choose a 4-digit PIN"));

    QTest::keyClicks(pad, "1234");
    QTRY_COMPARE(pad->title(), QString("Enter the PIN again"));
    QCOMPARE(pad->entered(), 0);
    QTest::keyClicks(pad, "4321");
    // When the second entry differs, the dialog shows a message, returns to the first step and
    // stores no PIN.
    QTRY_COMPARE(pad->message(), QString("The PINs did not match — try again"));
    QCOMPARE(pad->title(), QString("Choose a 4-digit PIN"));
    QVERIFY(!services->lock.hasPin());

    QTest::keyClicks(pad, "4321");
    QTRY_COMPARE(pad->title(), QString("Enter the PIN again"));
    // Moving on to the next step clears the mismatch message.
    QCOMPARE(pad->message(), QString());
    QTest::keyClicks(pad, "4321");
    QTRY_COMPARE(answer, std::optional<bool>(true));
    QCOMPARE(window->frame->overlayCount(), 0);
    QVERIFY(services->lock.check("4321"));
    QVERIFY(!services->lock.check("1234"));
    QVERIFY(!services->lock.locked());
    // A PIN that is set is saved in prefs under AppLock::kPrefsKey and does not lock the window at
    // once.
    QVERIFY(services->prefs.texts.count(vk::AppLock::kPrefsKey));
  }

  void pinDialogCancelledOrClosedSetsNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
  }
  void pinDialogCancelledOrClosedSetsNothing() {
    QFETCH(bool, escape);
    openHome();
    std::optional<bool> answer;
    vk::ui::showPinSetup(window->frame, services->lock, [&](bool set) { answer = set; });
    auto* dialog = window->frame->topOverlay();
    auto* pad = child<vk::ui::PinPad>(dialog, "pinPad");
    QTest::keyClicks(pad, "1234");
    QTRY_COMPARE(pad->title(), QString("Enter the PIN again"));
    // Escape on the pad and the Cancel button both end the dialog, reporting false and storing no
    // PIN.
    if (escape)
      QTest::keyClick(pad, Qt::Key_Escape);
    else
      QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
    QCOMPARE(answer, std::optional<bool>(false));
    QVERIFY(!services->lock.hasPin());
  }
};

QTEST_MAIN(LockTest)
#include "ui_lock_test.moc"
