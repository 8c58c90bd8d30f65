// The account in the window: the server client, the sign-in kept across starts and the sync
// engine, made once for the run. Syncing follows the sign-in: it starts when a restored or new
// sign-in is ready and stops when the user signs out. Everything works without a server; the
// account features then say that none is set.
#pragma once

#include <optional>
#include <string>

#include "core/base/observers.h"
#include "core/cloud/api.h"
#include "core/cloud/cloud.h"
#include "core/cloud/session.h"
#include "platform/keyring_secret_store.h"
#include "platform/qt_http.h"

namespace vk {

class Clock;
class Ledger;
class Prefs;
class Scheduler;

class AppAccount {
 public:
  // The server is VANTRO_SERVER, else the preference "server_url". The sealed sign-in's key lives
  // in the data folder, where vantro-cli keeps it too, so a sign-in made there is the window's.
  AppAccount(Ledger& ledger, Prefs& prefs, const std::string& dataFolder, Scheduler& scheduler,
             const Clock& clock);
  ~AppAccount();
  AppAccount(const AppAccount&) = delete;
  AppAccount& operator=(const AppAccount&) = delete;

  Api& api() { return api_; }
  Session& session() { return session_; }
  Cloud& cloud() { return cloud_; }

  // Restores the saved sign-in (reading its preferences at once, then asking the server).
  void start();
  // The window came back and no recurring entry was written: a running sync engine syncs now.
  // (Entries written start a sync by themselves, as every edit does.)
  void syncAfterResume();

 private:
  // After every notification of the session: starts or stops the sync engine when the
  // signed-in user is another than the last one it was started or stopped for.
  void onSession();
  // The store notified: once it has loaded, a sign-in that was ready before may start syncing.
  void onLedger();

  Ledger& ledger_;
  QtHttpTransport http_;
  KeyringSecretStore secrets_;
  Api api_;
  Session session_;
  Cloud cloud_;
  // The user the sync engine was last started or stopped for.
  std::optional<std::string> lastUser_;
  Observers::Id sessionSubscription_ = 0;
  Observers::Id ledgerSubscription_ = 0;
};

}  // namespace vk
