// The application object: start-up over a real preference store on disk, and saving at once
// when the window goes away.
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/store_access.h"
#include "app/store_notices.h"
#include "app/vantro_app.h"
#include "core/lock/app_lock.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/stored_document.h"
#include "screenshot.h"
#include "support/manual_clock.h"
#include "support/store_damage.h"
#include "ui/frame/frame.h"
#include "ui/screens/gate.h"
#include "ui/theme/theme.h"

using Page = vk::ui::Gate::Page;

namespace {

// Opens the SQLite store in the test's temporary folder with the access asked for, writing by
// default; if the open fails, qFatal stops the whole run, since no test here can go on without its
// store.
std::unique_ptr<vk::SqliteStore> openStore(const QTemporaryDir& folder,
                                           vk::StoreAccess access = vk::StoreAccess::Write) {
  vk::StoreOptions options;
  options.access = access;
  auto store = vk::SqliteStore::open(folder.path().toStdString(), options, nullptr);
  if (!store) qFatal("cannot open a store in %s", qPrintable(folder.path()));
  return store;
}

// What another program reads beside the running application.
std::unique_ptr<vk::SqliteStore> readStore(const QTemporaryDir& folder) {
  return openStore(folder, vk::StoreAccess::ReadOnly);
}

// What an earlier run would have left: the books and the chosen language.
void seedStore(const QTemporaryDir& folder, const std::vector<std::string>& books,
               const std::string& lang = "en") {
  // The seeding store is only a local, so it is closed when the function returns. The later
  // VantroApp or read-only store then opens the file afresh and sees exactly what was flushed.
  auto store = openStore(folder);
  vk::SystemClock clock;
  vk::ManualScheduler scheduler;
  vk::Ledger ledger(clock, scheduler, store.get());
  // Loads what the store already holds before any book is added to it.
  ledger.load();
  for (const std::string& name : books) ledger.addBook(name, {}, "INR", "business");
  // saveNow writes the document at once instead of leaving it to the scheduler. The flush then
  // puts the document and the language on disk together.
  ledger.saveNow();
  store->setText("app_lang", lang);
  store->flush();
}

// Reads the book names back through a separate read-only store, as another program would. Only
// what has really reached the file counts. Names come in the order of the stored records.
std::vector<std::string> storedBookNames(const QTemporaryDir& folder) {
  auto store = readStore(folder);
  std::vector<std::string> names;
  for (const auto& rec : vk::readStoredDocument(*store).recs)
    if (rec->k == "book") names.push_back(rec->s("name"));
  return names;
}

// The frame's root widget taken as the Gate, whose page() tells whether loading, onboarding or
// home is showing.
vk::ui::Gate* gateOf(vk::VantroApp& app) {
  return dynamic_cast<vk::ui::Gate*>(app.frame().root());
}

// The window's central widget taken as the LockGate; covered() is true while the lock screen hides
// the app.
bool lockShown(vk::VantroApp& app) {
  return dynamic_cast<vk::ui::LockGate*>(app.window().centralWidget())->covered();
}

// A PIN as an earlier run would have stored it.
void seedPin(const QTemporaryDir& folder, const std::string& pin) {
  // The PIN is set through an AppLock over its own store. The store is closed when the function
  // returns, before the app under test opens the folder.
  auto store = openStore(folder);
  vk::SystemClock clock;
  vk::AppLock lock(clock, store.get());
  lock.setPin(pin);
}

// Full path of the store's file, for the raw SQLite handle and for the damage helpers that work on
// the file itself.
std::string storeFile(const QTemporaryDir& folder) {
  return QDir(folder.path()).filePath(vk::SqliteStore::kFileName).toStdString();
}

// Another program that keeps the khata file locked, as a backup tool might.
class FileLocker {
 public:
  // BEGIN IMMEDIATE takes SQLite's reserved lock at once. Any other connection that tries to write
  // then waits out its busy timeout and fails, until release commits.
  explicit FileLocker(const QTemporaryDir& folder) {
    sqlite3_open(storeFile(folder).c_str(), &db_);
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~FileLocker() { release(); }
  // Can be called more than once: db_ is nulled after closing, so a release by hand followed by
  // the destructor closes the handle only once.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// An application whose saves give up quickly when the file is locked.
std::unique_ptr<vk::SqliteStore> openImpatientStore(const QTemporaryDir& folder) {
  vk::StoreOptions options;
  // With a 50 ms busy timeout, a save against the locked file fails almost at once. The
  // failed-save tests then see the notice without a long wait.
  options.busyTimeoutMs = 50;
  return vk::SqliteStore::open(folder.path().toStdString(), options, nullptr);
}

// Answers the next message box with the button of that object name (none: just closes it). What
// it showed, its object name and text, is filled in once it was answered.
std::shared_ptr<QString> answerNextBox(const QString& button = {}) {
  // A message box shown modally blocks the call that shows it, so a 10 ms timer polls for the
  // active modal widget from inside that box's event loop. `shown` is shared so the caller can
  // read it after the blocking call returns.
  auto shown = std::make_shared<QString>();
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, shown, button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *shown = box->objectName() + QStringLiteral(": ") + box->text();
    // The timer stops and deletes itself at the first box, so it answers only one. A second box
    // needs another call.
    poll->stop();
    poll->deleteLater();
    // If no button is named, or none with that object name exists, done(0) just closes the box.
    auto* answer = button.isEmpty() ? nullptr : box->findChild<QPushButton*>(button);
    if (answer) {
      answer->click();
    } else {
      box->done(0);
    }
  });
  poll->start(10);
  return shown;
}

void savePicture(QWidget& widget, const QString& name) {
  vk::test::screenshot(&widget, name);
}

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

 private slots:
  // The theme is applied once for every test; screenshots depend on it.
  void initTestCase() { vk::ui::applyTheme(*qApp); }

  void showsProgressAtOnceThenTheStoredBooks() {
    QTemporaryDir folder;
    // The stored language is "hi". Once the app has started, appLang reports it, so start-up reads
    // the language from the store.
    seedStore(folder, {"Ravi Stores"}, "hi");
    vk::VantroApp app(openStore(folder));
    app.start();
    QVERIFY(app.window().isVisible());
    QCOMPARE(app.window().windowTitle(), QString("Vantro Kuvi"));
    // The document is handed over through the event loop, so nothing is loaded yet.
    QCOMPARE(gateOf(app)->page(), Page::Loading);
    QTRY_COMPARE(gateOf(app)->page(), Page::Home);
    QCOMPARE(app.ledger().book()->s("name"), std::string("Ravi Stores"));
    QCOMPARE(vk::appLang(), std::string("hi"));
  }

  void emptyStoreStartsWithOnboarding() {
    QTemporaryDir folder;
    vk::VantroApp app(openStore(folder));
    app.start();
    QTRY_COMPARE(gateOf(app)->page(), Page::Onboarding);
    QCOMPARE(vk::appLang(), std::string("en"));
  }

  void goingAwaySavesAtOnce_data() {
    QTest::addColumn<bool>("minimise");
    QTest::newRow("hidden") << false;
    QTest::newRow("minimised") << true;
  }
  void goingAwaySavesAtOnce() {
    QFETCH(bool, minimise);
    QTemporaryDir folder;
    vk::VantroApp app(openStore(folder));
    app.start();
    // Waits until the ledger has loaded; a book added before that could race the load.
    QTRY_VERIFY(app.ledger().ready());
    app.ledger().addBook("Kirana", {}, "INR", "business");
    // No event is processed from here on, so the delayed save cannot be what writes the book.
    if (minimise)
      app.window().setWindowState(Qt::WindowMinimized);
    else
      app.window().hide();
    // Pushes the store's pending writes to disk before the read-only store looks at the file.
    app.store().flush();
    QCOMPARE(storedBookNames(folder), std::vector<std::string>{"Kirana"});
  }

  void aStoredPinLocksFromTheFirstFrame() {
    QTemporaryDir folder;
    seedStore(folder, {"Ravi Stores"});
    seedPin(folder, "2468");
    vk::VantroApp app(openStore(folder));
    app.start();
    QVERIFY(lockShown(app));
    QTRY_COMPARE(gateOf(app)->page(), Page::Home);
    QVERIFY(lockShown(app));
    QVERIFY(app.lock().unlock("2468"));
    QVERIFY(!lockShown(app));
  }

  void comingBackAfterMoreThanFortyFiveSecondsLocks_data() {
    QTest::addColumn<int>("awayMs");
    QTest::addColumn<bool>("locks");
    // The boundary rows show the limit is strictly greater than 45 000 ms: exactly 45 s away stays
    // unlocked, one millisecond more locks.
    QTest::newRow("exactly 45 s") << 45'000 << false;
    QTest::newRow("45 s and a little more") << 45'001 << true;
    QTest::newRow("an hour") << 3'600'000 << true;
  }
  void comingBackAfterMoreThanFortyFiveSecondsLocks() {
    QFETCH(int, awayMs);
    QFETCH(bool, locks);
    QTemporaryDir folder;
    seedStore(folder, {"Ravi Stores"});
    seedPin(folder, "2468");
    vk::test::ManualClock clock;
    // With a ManualClock, the time away is advanced by hand instead of waited out.
    vk::VantroApp app(openStore(folder), &clock);
    app.start();
    QTRY_VERIFY(app.ledger().ready());
    // Unlocks first, so any lock seen after showing the window again comes only from the time
    // away.
    QVERIFY(app.lock().unlock("2468"));

    app.window().hide();
    clock.advance(awayMs);
    app.window().show();
    QCOMPARE(lockShown(app), locks);
    QCOMPARE(app.lock().locked(), locks);
  }

  void hidingBeforeTheStoreHasLoadedWritesNothing() {
    QTemporaryDir folder;
    seedStore(folder, {"Ravi Stores", "Asha Loans"});
    // The stored document as it was before the app ran. After hide and flush it must be unchanged,
    // so hiding during the load writes nothing.
    const auto headBefore = readStore(folder)->text(vk::SqliteStore::kDocumentKey);
    QVERIFY(headBefore);

    vk::VantroApp app(openStore(folder));
    app.start();
    app.window().hide();
    app.store().flush();
    QCOMPARE(readStore(folder)->text(vk::SqliteStore::kDocumentKey), headBefore);
    QTRY_VERIFY(app.ledger().ready());
    QCOMPARE(app.ledger().books().size(), std::size_t(2));
  }

  void aSecondWindowOnTheSameKhataSaysSoAndLeaves() {
    QTemporaryDir folder;
    vk::StoreOptions firstWindow;
    // The first store is opened as the app itself. openStoreForApp on the same folder must then
    // refuse and show the storeInUse box, which answerNextBox simply closes.
    firstWindow.user = vk::StoreUser::App;
    const auto running = vk::SqliteStore::open(folder.path().toStdString(), firstWindow, nullptr);
    QVERIFY(running);
    const auto shown = answerNextBox();
    QVERIFY(!vk::openStoreForApp(folder.path().toStdString()));
    QCOMPARE(*shown, QString("storeInUse: The khata is open in another window of Vantro Kuvi; "
                             "close it and try again"));
  }

  void aFailedSaveShowsALastingNoticeUntilTheChangesAreWritten() {
    QTemporaryDir folder;
    vk::VantroApp app(openImpatientStore(folder));
    app.start();
    QTRY_VERIFY(app.ledger().ready());
    // The file is locked only after the load has finished. The load succeeds, and only the save of
    // the new book meets the lock.
    FileLocker otherProgram(folder);
    app.ledger().addBook("Kirana", {}, "INR", "business");
    QLabel* notice = app.notices().saveNotice();
    QTRY_VERIFY(notice->isVisible());
    QVERIFY(notice->text().startsWith(
        "Could not save the khata: another program kept the khata file locked."));
    savePicture(app.window(), QStringLiteral("app-save-failed"));
    // Tried again every few seconds; the notice stays until the book is on disk.
    QTest::qWait(1000);
    // After a second, with the lock still held, the notice is still showing: a failed retry does
    // not hide it.
    QVERIFY(notice->isVisible());
    otherProgram.release();
    // After release, a later retry writes the book and hides the notice. The 15 s limit leaves
    // room for the retry interval.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 15000);
    QCOMPARE(storedBookNames(folder), std::vector<std::string>{"Kirana"});
  }

  void quittingWithChangesThatAreNotSavedAsksFirst() {
    QTemporaryDir folder;
    vk::VantroApp app(openImpatientStore(folder));
    app.start();
    QTRY_VERIFY(app.ledger().ready());
    FileLocker otherProgram(folder);
    app.ledger().addBook("Kirana", {}, "INR", "business");

    // The first box is answered with keepOpen: close() returns false and the window stays visible.
    const auto first = answerNextBox(QStringLiteral("keepOpen"));
    QVERIFY(!app.window().close());
    QVERIFY(first->startsWith("quitUnsaved: "));
    QVERIFY(app.window().isVisible());

    // The second box is answered with quitWithoutSaving, so the window closes although the book
    // was never written.
    answerNextBox(QStringLiteral("quitWithoutSaving"));
    QVERIFY(app.window().close());
  }

  void quittingWithEverythingSavedAsksNothing() {
    QTemporaryDir folder;
    vk::VantroApp app(openStore(folder));
    app.start();
    QTRY_VERIFY(app.ledger().ready());
    app.ledger().addBook("Kirana", {}, "INR", "business");
    // Nothing holds the file here, so close() asks nothing, and the book is on disk once it
    // returns.
    QVERIFY(app.window().close());
    QCOMPARE(storedBookNames(folder), std::vector<std::string>{"Kirana"});
  }

  void aDamagedKhataIsAnnouncedWithWhatWasRecovered() {
    QTemporaryDir folder;
    // 600 entries spread the records over many pages, so a page in the middle can be ruined while
    // the rest stay readable.
    constexpr int kEntries = 600;
    {
      auto store = openStore(folder);
      vk::SystemClock clock;
      vk::ManualScheduler scheduler;
      vk::Ledger ledger(clock, scheduler, store.get());
      ledger.load();
      const std::string book = ledger.addBook("Ravi Stores", {}, "INR", "business");
      for (int i = 0; i < kEntries; ++i)
        ledger._put("entry", book, {{"amount", "10.00"}, {"note", "milk"}});
      // Entries are put straight in, and the ledger is marked changed once for all of them before
      // the single save.
      ledger._changed();
      ledger.saveNow();
      QVERIFY(store->flush().saved());
    }
    // middleRecordPage finds a page of records in the middle of the file. Overwriting it loses
    // every row on it.
    const auto page = vk::test::middleRecordPage(storeFile(folder));
    QVERIFY(page.rows > 0);
    vk::test::overwritePage(storeFile(folder), page.number);

    vk::VantroApp app(openStore(folder));
    app.start();
    QLabel* notice = app.notices().damageNotice();
    QTRY_VERIFY(notice->isVisible());
    // The book record plus every entry not on the ruined page. A page of 40 rows, for example,
    // leaves 1 + 600 − 40 = 561 records.
    const int recovered = 1 + kEntries - page.rows;
    QCOMPARE(int(app.ledger().size()), recovered);
    QVERIFY(notice->text().contains(QString::number(recovered) + " records were recovered"));
    // The notice names the damaged file kept beside the store, its path starting with the store
    // file's path and ".damaged-".
    QVERIFY(notice->text().contains(QString::fromStdString(storeFile(folder)) + ".damaged-"));
    QTRY_COMPARE(gateOf(app)->page(), Page::Home);
    savePicture(app.window(), QStringLiteral("app-damaged-khata"));
    // The notice's close button hides it at once.
    app.window().findChild<QPushButton*>("closeDamageNotice")->click();
    QVERIFY(!notice->isVisible());
  }
};

QTEST_MAIN(AppTest)
#include "ui_app_test.moc"
