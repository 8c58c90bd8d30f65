/*
 * Keeps the optional PIN as a salted SHA-256 record and tracks whether the program is locked. load
 * reads the record from the preference store and starts locked when a well-formed one is found.
 * setPin and clearPin replace or drop the record, and unlock checks a PIN by rebuilding the record
 * under the stored salt. paused and resumed time the absence on the injected clock so a long
 * absence locks again. Observers hear of each change.
 */
#include "core/lock/app_lock.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "core/ports/clock.h"
#include "core/ports/prefs.h"

namespace vk {
namespace {

constexpr std::size_t kSaltBytes = 12;
// 12 bytes are 96 bits, which fill exactly 16 Base64 characters of 6 bits each, so no padding
// arises.
constexpr std::size_t kSaltChars = 16;  // 12 bytes in Base64 without padding
constexpr std::size_t kDigestChars = 2 * crypto_hash_sha256_BYTES;

void needSodium() {
  // The static runs sodium_init once per process. If it failed, every later call throws instead of
  // hashing or drawing salt.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("no secure random source");
}

bool isLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string newPinSalt() {
  needSodium();
  std::array<unsigned char, kSaltBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The extra byte is for the terminating zero that sodium_bin2base64 writes.
  std::array<char, kSaltChars + 1> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return std::string(text.data(), kSaltChars);
}

std::string pinRecordFor(std::string_view salt, std::string_view pin) {
  needSodium();
  std::string input;
  input.reserve(salt.size() + 1 + pin.size());
  input.append(salt).append(":").append(pin);
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(input.data()),
                     input.size());
  // Wipes the joined text holding the PIN before it is freed.
  sodium_memzero(input.data(), input.size());
  std::array<char, kDigestChars + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(salt) + ":" + std::string(hex.data(), kDigestChars);
}

bool isPinRecord(std::string_view record) {
  const auto colon = record.find(':');
  // A record without a colon, or with an empty salt before it, is rejected.
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view digest = record.substr(colon + 1);
  return digest.size() == kDigestChars && isLowerHex(digest);
}

AppLock::AppLock(const Clock& clock, Prefs* prefs) : clock_(clock), prefs_(prefs) {}

void AppLock::load() {
  std::optional<std::string> stored = prefs_ ? prefs_->text(kPrefsKey) : std::nullopt;
  // A malformed stored record is dropped, so the program starts unlocked with no PIN.
  if (stored && !isPinRecord(*stored)) stored.reset();
  record_ = std::move(stored);
  locked_ = record_.has_value();
  observers_.notify();
}

void AppLock::setPin(std::string_view pin) {
  record_ = pinRecordFor(newPinSalt(), pin);
  // A failed write still protects this run.
  if (prefs_) prefs_->setText(kPrefsKey, *record_);
  observers_.notify();
}

void AppLock::clearPin() {
  record_.reset();
  locked_ = false;
  if (prefs_) prefs_->remove(kPrefsKey);
  observers_.notify();
}

bool AppLock::check(std::string_view pin) const {
  if (!record_) return true;
  const std::string_view record = *record_;
  // The salt is the text before the first colon. load and setPin only keep records that contain a
  // colon.
  const std::string_view salt = record.substr(0, record.find(':'));
  const std::string candidate = pinRecordFor(salt, pin);
  // The lengths must match first, because sodium_memcmp compares a given number of bytes. Its
  // running time does not depend on where the bytes differ.
  return candidate.size() == record.size() &&
         sodium_memcmp(candidate.data(), record.data(), record.size()) == 0;
}

bool AppLock::unlock(std::string_view pin) {
  if (!check(pin)) return false;
  locked_ = false;
  observers_.notify();
  return true;
}

void AppLock::paused() {
  pausedAtMs_ = clock_.nowMs();
}

void AppLock::resumed() {
  // A resume without a recorded pause never counts as away. Example: paused at 10 000 ms and
  // resumed at 60 000 ms is 50 000 ms away, over the 45 000 ms limit, so it locks.
  const bool awayTooLong = pausedAtMs_ && clock_.nowMs() - *pausedAtMs_ > kAwayLimitMs;
  pausedAtMs_.reset();
  // An already locked program sends no second notice.
  if (record_ && awayTooLong && !locked_) {
    locked_ = true;
    observers_.notify();
  }
}

}  // namespace vk
