/*
 * Builds the sync button's state from the cloud engine and the ledger and writes it into the
 * shared SyncStatus. The feed subscribes to the engine, the session and the ledger, recomputing on
 * each notification and once at construction.
 */
#include "ui/frame/cloud_status.h"

#include "core/cloud/cloud.h"
#include "core/cloud/session.h"
#include "core/store/ledger.h"

namespace vk::ui {

SyncState syncStateOf(const Cloud& cloud, const Ledger& ledger) {
  SyncState state;
  state.signedIn = cloud.signedIn();
  state.syncing = cloud.syncing();
  state.lastError = cloud.lastError().value_or(std::string());
  // Otherwise dirtyRecords keeps SyncState's default, so the ledger count is skipped while signed
  // out, syncing or failing.
  if (state.signedIn && !state.syncing && state.lastError.empty())
    state.dirtyRecords = ledger.dirtyCount();
  return state;
}

CloudStatusFeed::CloudStatusFeed(Cloud& cloud, Session& session, Ledger& ledger, SyncStatus& status)
    : cloud_(cloud),
      ledger_(ledger),
      status_(status),
      cloudSubscription_(cloud.observers(), [this] { update(); }),
      sessionSubscription_(session.observers(), [this] { update(); }),
      ledgerSubscription_(ledger.observers(), [this] { update(); }) {
  // The first read happens here, so the status is correct before any notification arrives.
  update();
}

void CloudStatusFeed::update() {
  status_.set(syncStateOf(cloud_, ledger_));
}

}  // namespace vk::ui
