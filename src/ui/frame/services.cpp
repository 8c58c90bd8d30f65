/*
 * Implements SyncStatus::set, which notifies observers only when the state really differs, and the
 * Services constructor.
 */
#include "ui/frame/services.h"

namespace vk::ui {

void SyncStatus::set(const SyncState& state) {
  if (state == state_) return;
  state_ = state;
  observers_.notify();
}

Services::Services(Ledger& ledger, AppLock& lock, Translator& translator, const Clock& clock)
    : ledger_(ledger), lock_(lock), translator_(translator), clock_(clock) {}

}  // namespace vk::ui
