// One computer running the window against the development server: a data folder with the book
// "Ravi Stores", vantro-devserver on a free loopback port with the account "ravi", VANTRO_SERVER
// pointing at it, and the application object started on that folder with a hand-set clock
// (2024-03-20 10:00 in Kolkata). Timers and the network are the program's own: waits are real.
#pragma once

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/app_account.h"
#include "app/vantro_app.h"
#include "core/cloud/server_setting.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "e2e_support.h"
#include "screenshot.h"
#include "support/manual_clock.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/screens/gate.h"
#include "ui/widgets/sync_button.h"

namespace vk::test {

// Long enough for a sync over loopback on a busy machine; a wait ends as soon as it holds.
constexpr int kNetworkWaitMs = 20'000;

inline bool waitUntil(const std::function<bool()>& holds, int timeoutMs = kNetworkWaitMs) {
  return QTest::qWaitFor(holds, timeoutMs);
}

class CloudDevice {
 public:
  static constexpr const char* kUser = "ravi";
  static constexpr const char* kPassword = "a long password";

  // `withServer` false: no VANTRO_SERVER and no stored setting, as on a computer never set up.
  explicit CloudDevice(bool withServer = true) {
    if (withServer) {
      server = std::make_unique<e2e::DevServer>();
      server->createUser(kUser, kPassword);
      qputenv(kServerEnvVariable, QByteArray::fromStdString(server->url()));
    } else {
      qunsetenv(kServerEnvVariable);
    }
  }
  ~CloudDevice() {
    app.reset();
    qunsetenv(kServerEnvVariable);
  }
  CloudDevice(const CloudDevice&) = delete;
  CloudDevice& operator=(const CloudDevice&) = delete;

  std::string dataFolder() const { return folder.path("data"); }

  // What an earlier run left in the folder: the book, and whatever `more` writes.
  void seed(const std::function<void(Ledger&)>& more = {}) {
    auto store = SqliteStore::open(dataFolder());
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    ledger.addBook("Ravi Stores", {}, "INR", "business");
    if (more) more(ledger);
    ledger.saveNow();
    store->flush();
  }

  // Signs in the way the window tells the user to, before the window opens.
  e2e::CliResult loginWithCli() {
    return e2e::runCli(dataFolder(), {"login", "--user", kUser}, std::string(kPassword) + "\n",
                       server ? server->url() : "");
  }

  // Starts the application on the folder; true once the khata is in and the sign-in restored.
  bool open() {
    auto store = SqliteStore::open(dataFolder());
    if (!store) return false;
    app = std::make_unique<VantroApp>(std::move(store), &clock);
    app->start();
    return QTest::qWaitForWindowExposed(&app->window()) &&
           waitUntil([this] { return ledger().ready() && session().ready(); });
  }

  Ledger& ledger() { return app->ledger(); }
  Session& session() { return app->account().session(); }
  Cloud& cloud() { return app->account().cloud(); }
  ui::Frame& frame() { return app->frame(); }
  ui::Gate* gate() { return dynamic_cast<ui::Gate*>(frame().root()); }
  QString notice() { return frame().notice()->text(); }
  ui::SyncButton* syncButton() {
    return app->window().findChild<ui::SyncButton*>(QStringLiteral("syncButton"));
  }

  // Signs in through the session as the sign-in screen will; true when signed in.
  bool signIn() {
    bool done = false, ok = false;
    session().login(kUser, kPassword, [&](const LoginResult& result) {
      ok = result.ok;
      done = true;
    });
    return waitUntil([&] { return done; }) && ok;
  }
  void signOut() {
    bool done = false;
    session().logout([&] { done = true; });
    waitUntil([&] { return done; });
  }

  // Nothing waits to be sent and no run is under way: everything is on the server.
  bool synced() { return !cloud().syncing() && ledger().dirtyCount() == 0; }
  bool waitSynced() {
    return waitUntil([this] { return cloud().running() && synced() && ledger().last(); });
  }

  // The books that another computer signed in to the same account gets from the server.
  std::string booksOnAnotherComputer() {
    const std::string other = folder.path("other");
    e2e::runCli(other, {"login", "--user", kUser}, std::string(kPassword) + "\n", server->url());
    e2e::runCli(other, {"sync"}, "", server->url());
    return e2e::runCli(other, {"books"}, "", server->url()).out;
  }

  void savePicture(const QString& name) { vk::test::screenshot(&app->window(), name); }

  e2e::TempFolder folder;
  std::unique_ptr<e2e::DevServer> server;
  ManualClock clock;
  std::unique_ptr<VantroApp> app;
};

}  // namespace vk::test
