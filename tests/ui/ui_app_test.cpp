// The application object: start-up over a real preference store on disk, and saving at once
// when the window goes away.
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include "app/vantro_app.h"
#include "core/lock/app_lock.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/stored_document.h"
#include "support/manual_clock.h"
#include "ui/frame/frame.h"
#include "ui/screens/gate.h"
#include "ui/theme/theme.h"

using Page = vk::ui::Gate::Page;

namespace {

std::unique_ptr<vk::SqliteStore> openStore(const QTemporaryDir& folder) {
  auto store = vk::SqliteStore::open(folder.path().toStdString());
  if (!store) qFatal("cannot open a store in %s", qPrintable(folder.path()));
  return store;
}

// What an earlier run would have left: the books and the chosen language.
void seedStore(const QTemporaryDir& folder, const std::vector<std::string>& books,
               const std::string& lang = "en") {
  auto store = openStore(folder);
  vk::SystemClock clock;
  vk::ManualScheduler scheduler;
  vk::Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  for (const std::string& name : books) ledger.addBook(name, {}, "INR", "business");
  ledger.saveNow();
  store->setText("app_lang", lang);
  store->flush();
}

std::vector<std::string> storedBookNames(const QTemporaryDir& folder) {
  auto store = openStore(folder);
  std::vector<std::string> names;
  for (const auto& rec : vk::readStoredDocument(*store).recs)
    if (rec->k == "book") names.push_back(rec->s("name"));
  return names;
}

vk::ui::Gate* gateOf(vk::VantroApp& app) {
  return dynamic_cast<vk::ui::Gate*>(app.frame().root());
}

bool lockShown(vk::VantroApp& app) {
  return dynamic_cast<vk::ui::LockGate*>(app.window().centralWidget())->covered();
}

// A PIN as an earlier run would have stored it.
void seedPin(const QTemporaryDir& folder, const std::string& pin) {
  auto store = openStore(folder);
  vk::SystemClock clock;
  vk::AppLock lock(clock, store.get());
  lock.setPin(pin);
}

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vk::ui::applyTheme(*qApp); }

  void showsProgressAtOnceThenTheStoredBooks() {
    QTemporaryDir folder;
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
    QTRY_VERIFY(app.ledger().ready());
    app.ledger().addBook("Kirana", {}, "INR", "business");
    // No event is processed from here on, so the delayed save cannot be what writes the book.
    if (minimise)
      app.window().setWindowState(Qt::WindowMinimized);
    else
      app.window().hide();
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
    vk::VantroApp app(openStore(folder), &clock);
    app.start();
    QTRY_VERIFY(app.ledger().ready());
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
    const auto headBefore = openStore(folder)->text(vk::SqliteStore::kDocumentKey);
    QVERIFY(headBefore);

    vk::VantroApp app(openStore(folder));
    app.start();
    app.window().hide();
    app.store().flush();
    QCOMPARE(openStore(folder)->text(vk::SqliteStore::kDocumentKey), headBefore);
    QTRY_VERIFY(app.ledger().ready());
    QCOMPARE(app.ledger().books().size(), std::size_t(2));
  }
};

QTEST_MAIN(AppTest)
#include "ui_app_test.moc"
