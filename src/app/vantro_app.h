// The application object: owns the preference store, the clock and timers, the translator, the
// record store and the window, loads the store without holding up the window, and saves when
// the window goes away.
#pragma once

#include <QObject>
#include <memory>
#include <thread>

#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "platform/qt_clock.h"
#include "platform/qt_scheduler.h"

class QMainWindow;

namespace vk {

class StoreNotices;

class VantroApp : public QObject {
 public:
  explicit VantroApp(std::unique_ptr<SqliteStore> store);
  ~VantroApp() override;
  VantroApp(const VantroApp&) = delete;
  VantroApp& operator=(const VantroApp&) = delete;

  // Shows the window at once (it shows a progress ring) and reads the stored document on a
  // worker thread; the store takes it over on this thread when it is read.
  void start();

  Ledger& ledger() { return ledger_; }
  SqliteStore& store() { return *store_; }
  QMainWindow& window() { return *window_; }
  StoreNotices& notices() { return *notices_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchLifecycle();
  // The window went to the background: save at once.
  void paused();
  // The window came back: write recurring entries that fell due meanwhile.
  void resumed();
  // The window is asked to close: with changes that could not be saved, the user decides.
  bool mayClose();

  std::unique_ptr<SqliteStore> store_;
  QtClock clock_;
  QtScheduler scheduler_;
  Translator translator_;
  Ledger ledger_;
  std::unique_ptr<QMainWindow> window_;
  StoreNotices* notices_ = nullptr;  // owned by the window
  std::thread reader_;
  bool away_ = false;
};

}  // namespace vk
