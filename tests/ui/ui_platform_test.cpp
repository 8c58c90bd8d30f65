// The Qt timers behind the store's delayed save, and where assets are looked for.
#include <QTest>
#include <QThread>
#include <vector>

#include "platform/assets.h"
#include "platform/qt_scheduler.h"

// Checks the one-shot timers of vk::QtScheduler and the lookup in vk::assetPath. The QTRY macros
// and qWait spin the event loop that delivers the timers.
class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  void timersRunOnceInOrderOfDueTimeOnTheLoopThread() {
    vk::QtScheduler scheduler;
    std::vector<int> ran;
    std::vector<QThread*> threads;
    // The 40 ms timer is started first, so an order of {1, 2} shows that due time, not start
    // order, decides which task runs first.
    scheduler.startTimer(40, [&] {
      ran.push_back(2);
      threads.push_back(QThread::currentThread());
    });
    scheduler.startTimer(5, [&] {
      ran.push_back(1);
      threads.push_back(QThread::currentThread());
    });
    QTRY_COMPARE(ran.size(), std::size_t(2));
    QCOMPARE(ran, (std::vector<int>{1, 2}));
    for (QThread* thread : threads) QCOMPARE(thread, QThread::currentThread());
    // Waiting past the later due time proves that neither task runs a second time and that no
    // timer is left pending.
    QTest::qWait(60);
    QCOMPARE(ran.size(), std::size_t(2));
    QCOMPARE(scheduler.pending(), std::size_t(0));
  }

  void cancelledTimerNeverRuns() {
    vk::QtScheduler scheduler;
    bool cancelledRan = false;
    bool otherRan = false;
    const vk::TimerId id = scheduler.startTimer(10, [&] { cancelledRan = true; });
    scheduler.startTimer(30, [&] { otherRan = true; });
    scheduler.cancel(id);
    scheduler.cancel(id);  // a second cancel does nothing
    // Waiting for the 30 ms timer means the cancelled 10 ms timer's due time has already gone by.
    QTRY_VERIFY(otherRan);
    QVERIFY(!cancelledRan);
  }

  // The store cancels and restarts its save timer from inside other tasks.
  void taskMayStartAndCancelTimers() {
    vk::QtScheduler scheduler;
    int saves = 0;
    vk::TimerId save = scheduler.startTimer(20, [&] { ++saves; });
    // This task cancels and restarts a timer while it is running. The 20 ms save is replaced by a
    // 5 ms one, and the extra 40 ms wait passes the old due time with still only one save.
    scheduler.startTimer(1, [&] {
      scheduler.cancel(save);
      save = scheduler.startTimer(5, [&] { ++saves; });
    });
    QTRY_COMPARE(saves, 1);
    QTest::qWait(40);
    QCOMPARE(saves, 1);
  }

  void cancellingItsOwnTimerFromTheTaskIsHarmless() {
    vk::QtScheduler scheduler;
    int runs = 0;
    vk::TimerId self = 0;
    // self is captured by reference and assigned once startTimer returns, so the task reads its
    // real id when it runs.
    self = scheduler.startTimer(1, [&] {
      ++runs;
      scheduler.cancel(self);
    });
    QTRY_COMPARE(runs, 1);
    QCOMPARE(scheduler.pending(), std::size_t(0));
  }

  void assetsFolderFromTheEnvironmentWins() {
    qputenv("VANTRO_ASSETS", QByteArrayLiteral("/opt/vk-assets"));
    QCOMPARE(vk::assetPath("i18n.json"), std::string("/opt/vk-assets/i18n.json"));
    // The variable is unset afterwards so that it does not reach the other tests.
    qunsetenv("VANTRO_ASSETS");
  }
};

// No QApplication is needed here, only the event loop of a core application.
QTEST_GUILESS_MAIN(PlatformTest)
#include "ui_platform_test.moc"
