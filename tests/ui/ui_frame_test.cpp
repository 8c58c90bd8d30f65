// The screen infrastructure every page uses: pages pushed and popped, sheets and dialogs that
// keep the keyboard, the notice with its undo, confirmation, the search shortcut, and
// subscriptions that end with their widget.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "fixture.h"
#include "ui/frame/frame.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/subscription.h"

using vk::ui::Frame;

namespace {

// A page with a field and two buttons, as a screen would have.
QWidget* formPage(const char* name) {
  // The page is returned without a parent, so the caller decides where it lives: init hands one to
  // the Frame as its root, and the tests push others with Frame::push.
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  // Tests look these children up by the object names "field", "one" and "two". The field is added
  // first, so it is the control that push is expected to focus on the new page.
  layout->addWidget(vk::ui::named(new QLineEdit(page), "field"));
  layout->addWidget(vk::ui::named(new QPushButton("One", page), "one"));
  layout->addWidget(vk::ui::named(new QPushButton("Two", page), "two"));
  return page;
}

// A sheet with a field, a Cancel and a Save button.
struct TestSheet {
  // Default member initializers run in declaration order, so sheet is built before field, cancel
  // and save, which all take sheet->panel() as their parent. Moving sheet below them would call
  // panel() on a null pointer.
  vk::ui::BottomSheet* sheet = new vk::ui::BottomSheet("New entry");
  QLineEdit* field = vk::ui::named(new QLineEdit(sheet->panel()), "amount");
  QPushButton* cancel = vk::ui::named(new QPushButton("Cancel", sheet->panel()), "cancel");
  QPushButton* save = vk::ui::named(new QPushButton("Save", sheet->panel()), "save");
  int saves = 0;
  int closes = 0;
  TestSheet() {
    sheet->body()->addWidget(field);
    sheet->body()->addWidget(cancel);
    sheet->body()->addWidget(save);
    // Marking save as the submit button is what makes Return in the amount field press Save.
    // enterSubmitsASheetAndEscapeClosesIt relies on this.
    sheet->setSubmitButton(save);
    // The sheet is the connection's context object, so the lambda is disconnected when the sheet
    // is destroyed. Until then it writes through the captured this, so the TestSheet must stay
    // alive while the sheet can still be clicked.
    QObject::connect(save, &QPushButton::clicked, sheet, [this] {
      ++saves;
      sheet->dismiss();
    });
    QObject::connect(cancel, &QPushButton::clicked, sheet, [this] { sheet->dismiss(); });
    // closes counts every way the sheet goes away (Save, Cancel, Escape or a click on the dimmed
    // area). The tests compare it with saves to tell a submit from a plain close.
    sheet->setOnClosed([this] { ++closes; });
  }
};

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Frame> frame;
  // A new root page and a new Frame are built in each init, so no state is carried from one test
  // into the next.
  QWidget* root = nullptr;

  // This reads the application-wide focus widget, which only follows key clicks once init has made
  // the frame the active window.
  QWidget* focused() const { return QApplication::focusWidget(); }

 private slots:
  void initTestCase() {
    vk::ui::applyTheme(*qApp);
    // Both settings are applied once, before any Frame exists, and hold for every test. Most
    // checks read the frame's state right after a key press, without waiting.
    vk::ui::setReducedMotion(true);
  }
  void init() {
    root = formPage("root");
    frame = std::make_unique<Frame>(root);
    frame->resize(900, 700);
    frame->show();
    // Key clicks and focus changes only reach a window that is shown and active, so init activates
    // the frame and waits for it to be exposed before any test runs.
    QApplication::setActiveWindow(frame.get());
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  }
  // Resetting frame between tests tears down the pages and overlays that the previous test left
  // open.
  void cleanup() { frame.reset(); }

  void pushedPagesGoBackOnEscapeAndGiveTheFocusBack() {
    auto* two = root->findChild<QPushButton*>("two");
    two->setFocus();
    // Frame::of finds the frame from any widget inside it. The notice and confirmation helpers
    // take a widget for the same reason.
    QCOMPARE(Frame::of(two), frame.get());

    // A QPointer lets the test see the popped page being deleted. QTRY_VERIFY waits for it instead
    // of expecting the deletion at the moment of the pop.
    QPointer<QWidget> page = formPage("party");
    frame->push(page);
    QCOMPARE(frame->depth(), 1);
    QCOMPARE(frame->topPage(), page.data());
    QVERIFY(!root->isVisible());
    // push hides the root and moves focus to the first control of the new page, which is the field
    // built by formPage.
    QCOMPARE(focused(), page->findChild<QWidget*>("field"));  // the page's first control

    // Esc in a field goes back like the back arrow; Alt+Left too.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(frame->depth(), 0);
    QVERIFY(root->isVisible());
    // Popping restores the focus to the widget that had it before the push, here button "two".
    QCOMPARE(focused(), two);
    QTRY_VERIFY(page.isNull());

    frame->push(formPage("again"));
    // Alt+Left pops like Escape, taking the depth from 1 back to 0.
    QTest::keyClick(focused(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(frame->depth(), 0);
    // At the root, Esc does nothing.
    QTest::keyClick(two, Qt::Key_Escape);
    // With nothing pushed, Escape leaves root as the top page and the depth stays at 0.
    QCOMPARE(frame->topPage(), root);
  }

  void pageHeaderBackButtonPops() {
    auto* page = formPage("withHeader");
    auto* header = new vk::ui::PageHeader("Ravi", page);
    page->layout()->addWidget(header);
    frame->push(page);
    // The back button carries an accessible name, so screen readers announce it as "Back".
    QCOMPARE(header->backButton()->accessibleName(), QString("Back"));
    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    QCOMPARE(frame->depth(), 0);
  }

  void enterSubmitsASheetAndEscapeClosesIt() {
    TestSheet entry;
    // open(root) attaches the sheet to the frame that contains root. From then on overlayCount
    // counts it, and focus moves to its first field.
    entry.sheet->open(root);
    QCOMPARE(frame->overlayCount(), 1);
    QVERIFY(entry.sheet->isVisible());
    QCOMPARE(focused(), entry.field);
    QTest::keyClicks(entry.field, "210");
    // Return in the field presses the submit button, so the expected result is one save and one
    // close, and overlayCount drops back to 0.
    QTest::keyClick(entry.field, Qt::Key_Return);
    QCOMPARE(entry.saves, 1);
    QCOMPARE(entry.closes, 1);
    QCOMPARE(frame->overlayCount(), 0);

    // Each case uses a fresh sheet, because the first one was dismissed.
    TestSheet other;
    other.sheet->open(root);
    // Escape dismisses the sheet without pressing Save, so closes becomes 1 while saves stays 0.
    QTest::keyClick(other.field, Qt::Key_Escape);
    QCOMPARE(other.saves, 0);
    QCOMPARE(other.closes, 1);
    QCOMPARE(frame->overlayCount(), 0);
  }

  void enterOnAFocusedButtonPressesThatButton() {
    TestSheet entry;
    entry.sheet->open(root);
    // When a button has the focus, Return presses that button rather than the submit button, so
    // Cancel closes the sheet without a save.
    entry.cancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(entry.cancel, Qt::Key_Return);
    QCOMPARE(entry.saves, 0);
    QCOMPARE(entry.closes, 1);
  }

  void tabStaysInsideAnOpenSheet() {
    TestSheet entry;
    entry.sheet->open(root);
    std::set<QWidget*> visited;
    // Eight Tab presses over three controls wrap around at least twice. The set of visited widgets
    // must be exactly the sheet's three controls, which proves focus never escaped to root's field
    // or buttons.
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(focused(), Qt::Key_Tab);
      visited.insert(focused());
    }
    QCOMPARE(visited, (std::set<QWidget*>{entry.field, entry.cancel, entry.save}));
    QTest::keyClick(focused(), Qt::Key_Backtab);
    // Backtab also wraps inside the sheet rather than leaving it.
    QVERIFY(entry.sheet->isAncestorOf(focused()));
  }

  void aClickOnTheDimmedAreaClosesTheSheet() {
    TestSheet entry;
    entry.sheet->open(root);
    // The point (20, 20) in the sheet's own coordinates is expected to fall on the dimmed area
    // outside the panel. A click there closes the sheet the same way Cancel does.
    QTest::mouseClick(entry.sheet, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(entry.closes, 1);
    QCOMPARE(frame->overlayCount(), 0);
  }

  void undoNoticeRunsItsActionOnceFromTheButtonOrCtrlZ() {
    int undone = 0;
    auto* two = root->findChild<QPushButton*>("two");
    two->setFocus();
    // The helper finds the frame's notice through the widget it is given. The undo lambda captures
    // the counter by reference, and the counter outlives the notice.
    vk::ui::showUndoNotice(two, "Entry deleted", [&undone] { ++undone; });
    QCOMPARE(frame->notice()->text(), QString("Entry deleted"));
    auto* action = frame->notice()->actionButton();
    QVERIFY(action->isVisible());
    QCOMPARE(action->text(), QString("Undo"));
    // Ctrl+Z on any focused widget runs the pending undo and clears the notice. A second Ctrl+Z
    // finds nothing pending, so the count stays at 1.
    QTest::keyClick(two, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone, 1);
    QVERIFY(frame->notice()->text().isEmpty());
    QTest::keyClick(two, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone, 1);

    vk::ui::showUndoNotice(two, "Entry deleted", [&undone] { ++undone; });
    // Clicking the notice's Undo button runs the action just as Ctrl+Z does, taking the count to
    // 2.
    QTest::mouseClick(frame->notice()->actionButton(), Qt::LeftButton);
    QCOMPARE(undone, 2);

    // A plain notice has no action, and a newer notice replaces the one showing.
    vk::ui::showNotice(two, "Saved");
    // Showing a second notice replaces the text of the first. A plain notice hides the action
    // button left over from an earlier undo notice.
    vk::ui::showNotice(two, "Saved again");
    QCOMPARE(frame->notice()->text(), QString("Saved again"));
    QVERIFY(!frame->notice()->actionButton()->isVisible());
  }

  void confirmationRunsTheActionOnlyWhenConfirmed() {
    int deleted = 0;
    vk::ui::ConfirmSpec spec{"Delete entry?", "It can be undone for a few seconds.", "Delete"};
    // confirm returns the dialog, which the second case uses to find confirmButton. The focus
    // starts on the button named "cancelButton".
    auto* dialog = vk::ui::confirm(root, spec, [&deleted] { ++deleted; });
    // A destructive question starts on Cancel, so Enter does not delete by accident.
    QCOMPARE(focused()->objectName(), QString("cancelButton"));
    // Return on Cancel closes the dialog and does not run the action.
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(deleted, 0);
    QCOMPARE(frame->overlayCount(), 0);

    dialog = vk::ui::confirm(root, spec, [&deleted] { ++deleted; });
    // Only the confirm button runs the action. It runs once, and the dialog closes.
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmButton"), Qt::LeftButton);
    QCOMPARE(deleted, 1);
    QCOMPARE(frame->overlayCount(), 0);
  }

  void ctrlFGoesToThePagesSearchField() {
    auto* search = root->findChild<QLineEdit*>("field");
    search->setText("ravi");
    // The search field already holds text so the test can check that Ctrl+F selects it. Typing
    // after the shortcut then replaces the old query.
    vk::ui::bindSearchShortcut(root, search);
    auto* two = root->findChild<QPushButton*>("two");
    two->setFocus();
    QTest::keyClick(two, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focused(), search);
    // Ctrl+F from any widget inside root moves the focus to the bound field and selects all of its
    // text.
    QCOMPARE(search->selectedText(), QString("ravi"));
  }

  void aSubscriptionEndsWithItsWidget() {
    vk::Observers observers;
    int calls = 0;
    auto* widget = new QWidget;
    // observe ties the subscription to the widget. Once the widget is deleted, notify no longer
    // calls the lambda, so calls stays at 1.
    vk::ui::observe(widget, observers, [&calls] { ++calls; });
    observers.notify();
    QCOMPARE(calls, 1);
    delete widget;
    observers.notify();
    QCOMPARE(calls, 1);

    vk::ui::Subscription moved;
    {
      vk::ui::Subscription first(observers, [&calls] { ++calls; });
      // The move hands the subscription over to moved. first is destroyed at the end of the block,
      // but that must not end the subscription that moved now holds.
      moved = std::move(first);
    }
    observers.notify();
    // The subscription survived the move, so it is still called (calls goes from 1 to 2).
    QCOMPARE(calls, 2);
    // reset ends the subscription early, before moved itself is destroyed.
    moved.reset();
    observers.notify();
    QCOMPARE(calls, 2);
  }

  void aHiddenPageRedrawsOnceWhenShownAgain() {
    vk::Observers store, lock;
    int redraws = 0;
    auto page = std::make_unique<QWidget>();
    // One redraw callback listens to two Observers. While the page is hidden, notifications are
    // only recorded, and showing the page again folds them into one call.
    vk::ui::observeWhileShown(page.get(), {&store, &lock}, [&redraws] { ++redraws; });
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    store.notify();
    lock.notify();
    QCOMPARE(redraws, 2);  // shown: every notification redraws

    page->hide();
    store.notify();
    lock.notify();
    store.notify();
    QCOMPARE(redraws, 2);  // hidden: only noted
    page->show();
    // Three notifications arrived while the page was hidden: store, lock, then store again. They
    // produce one redraw, not three (the count goes from 2 to 3).
    QCOMPARE(redraws, 3);  // once for all that came meanwhile
    page->hide();
    page->show();
    QCOMPARE(redraws, 3);  // nothing came: nothing to redraw

    // Destroying the page ends its subscription, so a later notify does not reach the lambda,
    // which captures redraws by reference.
    page.reset();
    store.notify();  // the page is gone, and so is its subscription
    QCOMPARE(redraws, 3);
  }
};

QTEST_MAIN(FrameTest)
#include "ui_frame_test.moc"
