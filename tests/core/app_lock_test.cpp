// The PIN lock: the stored record, checking and unlocking, and locking again after 45 s away.
#include <gtest/gtest.h>

#include <regex>

#include "core/lock/app_lock.h"
#include "support/manual_clock.h"
#include "support/memory_prefs.h"

namespace vk {
namespace {

// A lock on a hand-driven clock with in-memory prefs. restarted() builds a second lock over the
// same clock and prefs and loads it, which stands for a fresh launch of the app.
class AppLockTest : public ::testing::Test {
 protected:
  test::ManualClock clock;
  test::MemoryPrefs prefs;
  AppLock lock{clock, &prefs};

  int notifications = 0;
  void SetUp() override {
    // Counts every notification the lock sends, so a test can check how many changes were
    // announced.
    lock.observers().subscribe([this] { ++notifications; });
  }
  AppLock restarted() {
    AppLock next(clock, &prefs);
    next.load();
    return next;
  }
};

TEST_F(AppLockTest, EverySetPinStoresAFreshSaltAndDigestButNeverThePin) {
  lock.load();
  lock.setPin("2580");
  const std::string first = prefs.texts.at(AppLock::kPrefsKey);
  // A 16-character salt from the URL-safe base64 alphabet, a colon, and 64 lowercase hex digits.
  static const std::regex form("[A-Za-z0-9_-]{16}:[0-9a-f]{64}");
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_EQ(first.find("2580"), std::string::npos);
  // The digest is SHA-256 of salt ":" PIN.
  EXPECT_EQ(first, pinRecordFor(first.substr(0, 16), "2580"));

  lock.setPin("2580");
  const std::string second = prefs.texts.at(AppLock::kPrefsKey);
  EXPECT_TRUE(std::regex_match(second, form));
  // The same PIN set twice gives two different records, because each setPin draws a new salt.
  EXPECT_NE(first, second);
  EXPECT_FALSE(lock.locked());  // setting a PIN does not lock
  // Three notifications in all, from the load and the two setPin calls.
  EXPECT_EQ(notifications, 3);
}

// Pins pinRecordFor to a fixed salt and PIN, apart from any lock.
TEST(PinRecord, IsTheHexDigestOfSaltColonPin) {
  // The salt of the bytes 0 to 11; the digest worked out independently.
  EXPECT_EQ(pinRecordFor("AAECAwQFBgcICQoL", "1234"),
            "AAECAwQFBgcICQoL:f425b9934ce187ac0d5f16e1d5d5542b20193a00c373194dd3273a7801fb31e5");
}

TEST_F(AppLockTest, StartsLockedWhenARecordIsStoredAndUnlocksOnlyWithTheRightPin) {
  lock.load();
  lock.setPin("0042");
  // The new lock reads the record from the shared prefs, so it starts locked.
  AppLock next = restarted();
  EXPECT_TRUE(next.hasPin());
  EXPECT_TRUE(next.locked());
  // check only compares and does not change locked(). unlock opens only on an exact match, and the
  // empty text is refused.
  EXPECT_FALSE(next.check("0043"));
  EXPECT_FALSE(next.unlock("4200"));
  EXPECT_FALSE(next.unlock(""));
  EXPECT_TRUE(next.locked());
  EXPECT_TRUE(next.unlock("0042"));
  EXPECT_FALSE(next.locked());
}

// With no stored record, check accepts any text, even the empty one, and a ten-minute pause does
// not lock.
TEST_F(AppLockTest, WithoutAPinNothingLocksAndEveryTextChecks) {
  lock.load();
  EXPECT_FALSE(lock.locked());
  EXPECT_TRUE(lock.check("9999"));
  EXPECT_TRUE(lock.check(""));
  lock.paused();
  clock.advance(10 * 60'000);
  lock.resumed();
  EXPECT_FALSE(lock.locked());
}

TEST_F(AppLockTest, LocksOnlyWhenAwayLongerThanFortyFiveSeconds) {
  struct Case {
    std::int64_t awayMs;
    bool locks;
  };
  // Exactly 45 000 ms away stays unlocked; only a longer absence locks. Each pass loads and sets
  // the PIN again, so no case depends on the one before it.
  for (const Case c :
       {Case{44'999, false}, Case{45'000, false}, Case{45'001, true}, Case{3'600'000, true}}) {
    SCOPED_TRACE(c.awayMs);
    lock.load();
    lock.setPin("1111");
    lock.unlock("1111");
    lock.paused();
    clock.advance(c.awayMs);
    lock.resumed();
    EXPECT_EQ(lock.locked(), c.locks);
    // The away time ends with the return: a later return without a pause never locks.
    lock.unlock("1111");
    clock.advance(60'000);
    lock.resumed();
    EXPECT_FALSE(lock.locked());
  }
}

TEST_F(AppLockTest, ClearingThePinUnlocksAndRemovesTheRecord) {
  lock.load();
  lock.setPin("1234");
  lock.clearPin();
  EXPECT_FALSE(lock.hasPin());
  EXPECT_FALSE(lock.locked());
  // The key is removed, not written as an empty text, so a restart finds no PIN.
  EXPECT_EQ(prefs.texts.count(AppLock::kPrefsKey), 0u);
  EXPECT_FALSE(restarted().locked());
}

TEST_F(AppLockTest, APinThatCouldNotBeStoredStillHoldsForThisRun) {
  lock.load();
  // refuseWrites makes the prefs reject the write. The lock still keeps the PIN in memory, so
  // check and relocking behave as usual for this run.
  prefs.refuseWrites = true;
  lock.setPin("7777");
  EXPECT_EQ(prefs.texts.count(AppLock::kPrefsKey), 0u);
  EXPECT_FALSE(lock.check("7778"));
  EXPECT_TRUE(lock.check("7777"));
  lock.paused();
  clock.advance(46'000);
  lock.resumed();
  EXPECT_TRUE(lock.locked());
}

// A damaged record could never be matched and would shut the user out for good.
TEST_F(AppLockTest, ARecordThatIsNoSaltAndDigestCountsAsNoPin) {
  // Each text breaks the salt:digest form in its own way. The last one has 64 characters after the
  // colon, but its final character is not hex.
  for (const char* stored :
       {"", "garbage", ":0123", "salt:ABCDEF",
        "salt:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeX"}) {
    SCOPED_TRACE(stored);
    prefs.texts[AppLock::kPrefsKey] = stored;
    AppLock next = restarted();
    EXPECT_FALSE(next.hasPin());
    EXPECT_FALSE(next.locked());
  }
}

}  // namespace
}  // namespace vk
