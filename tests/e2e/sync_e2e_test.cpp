// Backup and sync end to end: devices made as the program makes them, against the development
// server on loopback.
#include <gtest/gtest.h>

#include "device.h"
#include "e2e_support.h"

namespace vk::e2e {
namespace {

constexpr const char* kPassword = "correct horse";

class SyncE2e : public ::testing::Test {
 protected:
  // The page size goes to DevServer. The default of 2000 lets this constructor serve as the
  // default one gtest needs, and PagedSyncE2e passes 1000.
  explicit SyncE2e(int pageSize = 2000) : server(pageSize) { server.createUser("ravi", kPassword); }

  // Each device has its own folder but signs in as the same user, so they all share the account's
  // data on the server.
  std::unique_ptr<Device> device(const std::string& name) {
    auto d = std::make_unique<Device>(folder.path(name), server.url());
    d->signIn("ravi", kPassword);
    return d;
  }

  // A book with the given number of records in all (the book, a party, and entries).
  static std::string fillBook(Device& d, const std::string& name, int records) {
    const std::string book = d.ledger.addBook(name, {}, "INR", "business");
    const std::string party = d.ledger.addParty("Ravi Kumar", "", "customer");
    // The loop starts at 2 because the book and the party count as the first two records. For
    // example, records = 4498 adds 4496 entries. A call with 2 adds only the book and the party.
    for (int i = 2; i < records; ++i)
      d.ledger._put(
          "entry", book,
          {{"party", party}, {"type", "gave"}, {"amount", "1.00"}, {"date", "2024-03-01"}});
    // Called once after all the raw _put writes, not once per entry.
    d.ledger._changed();
    return book;
  }

  TempFolder folder;
  DevServer server;
};

TEST_F(SyncE2e, TwoDevicesConvergeWithTheTieRules) {
  auto a = device("a");
  auto b = device("b");
  const std::string book = a->ledger.addBook("Shop", {}, "INR", "business");
  const std::string x = a->ledger.addParty("X", "", "customer");
  const std::string y = a->ledger.addParty("Y", "", "customer");
  const std::string z = a->ledger.addParty("Z", "", "customer");
  ASSERT_TRUE(a->sync());
  ASSERT_TRUE(b->sync());
  ASSERT_EQ(b->ledger.cur(), book);

  // The same moment on both devices: X is changed on both at one time stamp.
  const std::int64_t t = test::ManualClock::kDefaultMs + 100'000;
  a->clock.set(t);
  b->clock.set(t);
  a->ledger.update(x, {{"name", "X by A"}});
  b->ledger.update(x, {{"name", "X by B"}});
  // Equal timestamps make X a true tie, which the later checks resolve by server arrival.
  ASSERT_EQ(a->ledger.get(x)->ts, b->ledger.get(x)->ts);
  // Y: deleted on A after B changed it. Z: changed on A, then later on B.
  b->clock.set(t + 5);
  b->ledger.update(y, {{"name", "Y by B"}});
  a->clock.set(t + 10);
  a->ledger.deleteRecord(y);
  a->clock.set(t + 15);
  a->ledger.update(z, {{"name", "Z by A"}});
  a->ledger.addParty("New on A", "", "customer");
  b->clock.set(t + 20);
  b->ledger.update(z, {{"name", "Z by B"}});
  b->ledger.addParty("New on B", "", "customer");

  // A uploads first, so the server holds A's copy of X first. B then sends and receives, and A's
  // second run picks up B's changes.
  ASSERT_TRUE(a->sync());
  ASSERT_TRUE(b->sync());
  ASSERT_TRUE(a->sync());

  for (Device* d : {a.get(), b.get()}) {
    // The tie went to the copy the server had first; the newer change won the others.
    EXPECT_EQ(d->ledger.get(x)->s("name"), "X by A");
    EXPECT_TRUE(d->ledger.get(y)->del);
    EXPECT_EQ(d->ledger.get(z)->s("name"), "Z by B");
    // Four parties are X, Z and the two new ones. The deleted Y still exists with del set but is
    // not counted.
    EXPECT_EQ(d->ledger.parties().size(), 4u);
    EXPECT_EQ(d->ledger.dirtyCount(), 0u);
  }
  EXPECT_EQ(a->liveRecords(), b->liveRecords());
}

class PagedSyncE2e : public SyncE2e {
 protected:
  PagedSyncE2e() : SyncE2e(1000) {}
};

TEST_F(PagedSyncE2e, BatchesOf2000AndAPagedDownloadThatSelectsTheFirstBook) {
  auto a = device("a");
  fillBook(*a, "Zed Traders", 2);
  // 2 + 4498 makes the 4500 dirty records asserted next.
  fillBook(*a, "Asha Stores", 4498);
  ASSERT_EQ(a->ledger.dirtyCount(), 4500u);
  ASSERT_TRUE(a->sync());
  std::vector<std::size_t> batches;
  for (const Object& body : a->http.syncBodies())
    batches.push_back(RecordingTransport::changesIn(body));
  // 4500 changes go out in batches of 2000, which makes 2000, 2000 and 500. That holds even though
  // this server pages at 1000.
  EXPECT_EQ(batches, (std::vector<std::size_t>{2000, 2000, 500}));
  EXPECT_EQ(a->ledger.dirtyCount(), 0u);

  // A fresh device: cursor 0, nothing to send, page after page while the server has more.
  auto b = device("b");
  ASSERT_TRUE(b->sync());
  const auto pages = b->http.syncBodies();
  // 4500 records in pages of 1000 need at least five requests, since 4500 / 1000 rounds up to 5.
  ASSERT_GE(pages.size(), 5u);  // 4,500 records in pages of 1,000
  EXPECT_EQ(*pages.front().find("cursor")->integer(), 0);
  for (const Object& page : pages) EXPECT_EQ(RecordingTransport::changesIn(page), 0u);
  EXPECT_EQ(b->ledger.size(), 4500u);
  // The selected book is the one created second, not the first one added.
  EXPECT_EQ(b->ledger.book()->s("name"), "Asha Stores");
  EXPECT_EQ(b->cloud.lastRun().received, 4500);
  EXPECT_EQ(a->liveRecords(), b->liveRecords());
}

TEST_F(SyncE2e, ARecordEditedWhileItsBatchIsInFlightGoesInTheNextRun) {
  auto a = device("a");
  fillBook(*a, "Shop", 3);
  const std::string party = a->ledger.parties().front()->uid;
  bool completed = false;
  // The run starts but is not settled, so its request is still pending while the edit below is
  // made.
  a->cloud.syncNow([&](bool ok) { completed = ok; });
  // The request is out; the user goes on typing.
  a->clock.advance(1000);
  a->ledger.update(party, {{"name", "Edited in flight"}});
  a->settle();
  EXPECT_TRUE(completed);
  // The run reports success, yet the party stays dirty because its newer edit was not in the batch
  // that went out.
  EXPECT_TRUE(a->ledger.get(party)->dirty);
  EXPECT_EQ(a->ledger.dirtyCount(), 1u);

  const std::size_t before = a->http.sent.size();
  ASSERT_TRUE(a->sync());
  // Looks only at sync bodies sent after the index captured before this run.
  const auto next = a->http.syncBodies(before);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(RecordingTransport::changesIn(next.front()), 1u);
  EXPECT_EQ(a->ledger.dirtyCount(), 0u);
  auto b = device("b");
  ASSERT_TRUE(b->sync());
  EXPECT_EQ(b->ledger.get(party)->s("name"), "Edited in flight");
}

TEST_F(SyncE2e, TheServerKilledMidRunLosesNothingAndTheNextRunCompletes) {
  auto a = device("a");
  fillBook(*a, "Shop", 4500);
  int syncRequests = 0;
  // Kills the server when the second /sync request is about to go, so only the first batch of 2000
  // gets through.
  a->http.beforeSend = [&](const HttpRequest& request) {
    if (request.url.ends_with("/sync") && ++syncRequests == 2) server.kill();
  };
  EXPECT_FALSE(a->sync());
  EXPECT_EQ(a->cloud.lastError(), "offline");
  EXPECT_EQ(a->cloud.state(), SyncState::Offline);
  EXPECT_EQ(a->ledger.size(), 4500u);
  // 4500 − 2000 = 2500 records still wait to be sent.
  EXPECT_EQ(a->ledger.dirtyCount(), 2500u);  // the first batch reached the server
  EXPECT_FALSE(a->ledger.last());

  // The hook is cleared before the restart, so the next run is not killed again.
  a->http.beforeSend = {};
  server.restart();
  ASSERT_TRUE(a->sync());
  EXPECT_EQ(a->ledger.dirtyCount(), 0u);
  EXPECT_FALSE(a->cloud.lastError());
  auto b = device("b");
  ASSERT_TRUE(b->sync());
  EXPECT_EQ(a->liveRecords(), b->liveRecords());
}

TEST_F(SyncE2e, A401EndsTheSessionAndKeepsTheKhataWithItsDirtyFlags) {
  auto a = device("a");
  fillBook(*a, "Shop", 3);
  ASSERT_TRUE(a->sync());
  const std::string party = a->ledger.parties().front()->uid;
  a->ledger.update(party, {{"name", "Changed before the sign-in ended"}});
  server.revoke("ravi");

  EXPECT_FALSE(a->sync());
  EXPECT_FALSE(a->session.username());
  EXPECT_FALSE(a->prefs().text(Session::kUserKey));
  EXPECT_FALSE(a->prefs().text(Session::kTokenKey));
  // All three records survive the ended session, and the edit keeps its dirty flag for the next
  // sign-in.
  EXPECT_EQ(a->ledger.size(), 3u);
  EXPECT_TRUE(a->ledger.get(party)->dirty);

  // The same user signs in again and the change goes out.
  a->signIn("ravi", kPassword);
  ASSERT_TRUE(a->sync());
  auto b = device("b");
  ASSERT_TRUE(b->sync());
  EXPECT_EQ(b->ledger.get(party)->s("name"), "Changed before the sign-in ended");
}

TEST_F(SyncE2e, OneSyncFourSecondsAfterEditsAndAnotherEvery180Seconds) {
  auto a = device("a");
  fillBook(*a, "Shop", 3);
  await<bool>(a->scheduler, [&](auto done) { a->cloud.start([done] { done(true); }); });
  EXPECT_EQ(a->ledger.dirtyCount(), 0u);
  const auto syncsSoFar = [&] { return a->http.syncBodies().size(); };
  const std::size_t afterStart = syncsSoFar();
  const std::string party = a->ledger.parties().front()->uid;

  a->ledger.update(party, {{"name", "one"}});
  // The second edit comes 3000 ms after the first. No run happens 3999 ms after it, but one does
  // at 4000 ms, so the delay counts from the last edit.
  a->scheduler.advance(3000);
  a->ledger.update(party, {{"name", "two"}});
  a->scheduler.advance(3999);
  EXPECT_EQ(syncsSoFar(), afterStart);
  a->scheduler.advance(1);
  a->settle();
  EXPECT_EQ(syncsSoFar(), afterStart + 1);
  EXPECT_EQ(a->ledger.dirtyCount(), 0u);

  // 180 seconds after start, the periodic run.
  a->scheduler.advance(180'000 - 7'000 - 1);
  EXPECT_EQ(syncsSoFar(), afterStart + 1);
  a->scheduler.advance(1);
  a->settle();
  EXPECT_EQ(syncsSoFar(), afterStart + 2);
  // The next periodic run comes a further 180 s later.
  a->scheduler.advance(180'000);
  a->settle();
  EXPECT_EQ(syncsSoFar(), afterStart + 3);

  a->cloud.stop();
  // After stop, 600 s go by with no run, so the 4-second and 180-second timers are both gone.
  a->scheduler.advance(600'000);
  EXPECT_EQ(syncsSoFar(), afterStart + 3);
}

}  // namespace
}  // namespace vk::e2e
