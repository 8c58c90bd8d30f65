// The application object: owns the preference store, the clock and timers, the translator, the
// record store, the lock, the services the screens use and the window; loads the store without
// holding up the window, and reacts to the window going away and coming back.
#pragma once

#include <QObject>
#include <memory>
#include <thread>

#include "core/i18n/i18n.h"
#include "core/lock/app_lock.h"
#include "core/print/printer_settings.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "platform/qt_clock.h"
#include "platform/qt_scheduler.h"
#include "ui/frame/services.h"

class QMainWindow;

namespace vk {

class AppAccount;
class PrintDialog;
class PrintService;
class QtBluetoothLink;

namespace ui {
class CloudStatusFeed;
class Frame;
}  // namespace ui
class StoreNotices;

class VantroApp : public QObject {
 public:
  // The clock is the system's unless one is given (tests move time by hand); it must outlive
  // the application object.
  explicit VantroApp(std::unique_ptr<SqliteStore> store, const Clock* clock = nullptr);
  ~VantroApp() override;
  VantroApp(const VantroApp&) = delete;
  VantroApp& operator=(const VantroApp&) = delete;

  // Reads the PIN (a stored PIN locks from the first frame), shows the window at once (it
  // shows a progress ring) and reads the stored document on a worker thread; the store takes it
  // over on this thread when it is read, and the due recurring entries are written.
  void start();

  Ledger& ledger() { return ledger_; }
  AppLock& lock() { return lock_; }
  SqliteStore& store() { return *store_; }
  ui::Services& services() { return services_; }
  QMainWindow& window() { return *window_; }
  // The window's navigator: pages, sheets, dialogs and notices.
  ui::Frame& frame() { return *frame_; }
  StoreNotices& notices() { return *notices_; }
  // The server client, the sign-in and the sync engine.
  AppAccount& account() { return *account_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  // The saved receipt printer, the Bluetooth link and the print dialog, and the service that
  // routes every print through them, for the screens to find.
  void providePrinting();
  // The server client, the sign-in and the sync engine for the screens, and the title bar's
  // backup state fed from them.
  void provideAccount();
  void watchLifecycle();
  // The window went to the background: the lock starts counting, the store saves at once.
  void paused();
  // The window came back: the lock may lock again; recurring entries that fell due meanwhile
  // are written.
  void resumed();
  // When nothing was written on coming back, a signed-in user's data is synced here (entries
  // written start a sync by themselves).
  void syncAfterResume();
  // The window is asked to close: with changes that could not be saved, the user decides.
  bool mayClose();

  std::unique_ptr<SqliteStore> store_;
  QtClock systemClock_;
  const Clock& clock_;
  QtScheduler scheduler_;
  Translator translator_;
  Ledger ledger_;
  AppLock lock_;
  ui::Services services_;
  PrinterSettings printerSettings_;
  std::unique_ptr<QMainWindow> window_;
  std::unique_ptr<QtBluetoothLink> printerLink_;
  std::unique_ptr<PrintDialog> printDialog_;
  std::unique_ptr<PrintService> printing_;
  std::unique_ptr<AppAccount> account_;
  std::unique_ptr<ui::CloudStatusFeed> cloudStatus_;
  ui::Frame* frame_ = nullptr;
  StoreNotices* notices_ = nullptr;  // owned by the window
  std::thread reader_;
  bool away_ = false;
};

}  // namespace vk
