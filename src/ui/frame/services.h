// What a screen works with: the long-lived services of the run, handed to every screen's
// constructor as `Services&`. The four that always exist have accessors; services that join
// later (the sync engine `Cloud`, the sign-in `Session`, `PrinterSettings`) are registered by
// type and found with find<T>(), which gives null while a service is not there:
//
//   if (auto* printer = services.find<PrinterSettings>()) ...
//
// A screen that shows a service's data follows its observers (ui/frame/subscription.h); a
// button that only calls an operation just uses the service.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "core/base/observers.h"
#include "ui/widgets/sync_button.h"

namespace vk {
class AppLock;
class Clock;
class Ledger;
class Translator;
}  // namespace vk

namespace vk::ui {

// The backup state the title bar shows: "not signed in" until the sync engine feeds it.
class SyncStatus {
 public:
  const SyncState& state() const { return state_; }
  // Tells the observers when the state changed.
  void set(const SyncState& state);
  Observers& observers() { return observers_; }

 private:
  SyncState state_;
  Observers observers_;
};

class Services {
 public:
  Services(Ledger& ledger, AppLock& lock, Translator& translator, const Clock& clock);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Ledger& ledger() const { return ledger_; }
  AppLock& lock() const { return lock_; }
  Translator& translator() const { return translator_; }
  const Clock& clock() const { return clock_; }
  SyncStatus& syncStatus() { return syncStatus_; }

  template <typename T>
  void provide(T* service) {
    if (service)
      others_[std::type_index(typeid(T))] = service;
    else
      others_.erase(std::type_index(typeid(T)));
  }
  template <typename T>
  T* find() const {
    const auto found = others_.find(std::type_index(typeid(T)));
    return found == others_.end() ? nullptr : static_cast<T*>(found->second);
  }

 private:
  Ledger& ledger_;
  AppLock& lock_;
  Translator& translator_;
  const Clock& clock_;
  SyncStatus syncStatus_;
  std::unordered_map<std::type_index, void*> others_;
};

}  // namespace vk::ui
