// The title bar's backup state, fed from the sync engine: after every notification of the
// engine, the sign-in or the store (an edit leaves a record waiting to be sent), the state the
// sync button shows is read again. The owner of the engine keeps one of these for as long as both
// live.
#pragma once

#include "ui/frame/services.h"
#include "ui/frame/subscription.h"

namespace vk {
class Cloud;
class Ledger;
class Session;
}  // namespace vk

namespace vk::ui {

// What the sync button shows for the engine and the store now. The store is scanned for
// waiting records only when that decides the state (signed in, not syncing, no error).
SyncState syncStateOf(const Cloud& cloud, const Ledger& ledger);

class CloudStatusFeed {
 public:
  CloudStatusFeed(Cloud& cloud, Session& session, Ledger& ledger, SyncStatus& status);
  void update();

 private:
  Cloud& cloud_;
  Ledger& ledger_;
  SyncStatus& status_;
  Subscription cloudSubscription_;
  Subscription sessionSubscription_;
  Subscription ledgerSubscription_;
};

}  // namespace vk::ui
