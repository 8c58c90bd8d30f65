// The optional four-digit PIN that guards the program. Only a random salt and the SHA-256 digest
// of salt and PIN are kept (under "vantro_pin"); the PIN itself is never stored, logged or shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/observers.h"

namespace vk {

class Clock;
class Prefs;

class AppLock {
 public:
  static constexpr const char* kPrefsKey = "vantro_pin";
  // Away for longer than this, the program locks again when it comes back.
  static constexpr std::int64_t kAwayLimitMs = 45'000;

  // The preference store may be null: a PIN then holds for this run only.
  AppLock(const Clock& clock, Prefs* prefs);

  // Reads the stored record; the program starts locked exactly when one is stored. A record
  // that is not a salt and a digest could never be matched, so it counts as no PIN.
  void load();
  // Draws a new salt, keeps the record and stores it. Leaves `locked` as it is.
  void setPin(std::string_view pin);
  // Forgets the record, unlocks, and removes it from the store.
  void clearPin();

  // True when no PIN is set, else whether the PIN matches the record.
  bool check(std::string_view pin) const;
  // Unlocks when the PIN matches; false and no change otherwise.
  bool unlock(std::string_view pin);

  // The window went to the background: the away time starts.
  void paused();
  // The window came back: locks when a PIN is set and it was away longer than the limit.
  void resumed();

  bool hasPin() const { return record_.has_value(); }
  bool locked() const { return locked_; }
  // The stored form, salt ":" digest; for tests and the store, never for showing.
  const std::optional<std::string>& pinRecord() const { return record_; }

  // Told after every change of the PIN record or of the locked state.
  Observers& observers() { return observers_; }

 private:
  const Clock& clock_;
  Prefs* prefs_;
  std::optional<std::string> record_;
  bool locked_ = false;
  std::optional<std::int64_t> pausedAtMs_;
  Observers observers_;
};

// The stored record of a PIN under the given salt: salt ":" 64 lower-case hex digits of
// SHA-256(salt ":" pin).
std::string pinRecordFor(std::string_view salt, std::string_view pin);
// 12 bytes from the secure random source in URL-safe Base64 without padding (16 characters).
std::string newPinSalt();
// Whether a text has the form of a stored record.
bool isPinRecord(std::string_view record);

}  // namespace vk
