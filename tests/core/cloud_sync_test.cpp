// The sync engine against a scripted server: runs, batches and pages, failures, the timers on
// the manual scheduler, another account's khata, and the account information.
#include <gtest/gtest.h>

#include "cloud_fakes.h"
#include "core/cloud/messages.h"

namespace vk {
namespace {

using test::FakeHttp;

// Compared against a waiting request's whole URL rather than through a path helper.
constexpr const char* kMePath = "https://zuro.example/api/v1/vantro/me";

// One book and one party, both dirty, with nobody signed in. Each test signs in itself, so
// signed-out behaviour can also be tested.
class CloudSync : public test::CloudFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    party = ledger._put("party", book, {{"name", "Ravi"}}).uid;
    ledger._changed();
  }
  // A run whose result the test can read.
  void startSync() {
    // Reset to nullopt so "not answered yet" can be told apart from a failed run (false).
    result.reset();
    cloud.syncNow([this](bool completed) { result = completed; });
  }

  std::string book, party;
  std::optional<bool> result;
};

// 4498 entries plus the book and the party make 4500 dirty records. They go in batches of 2000,
// 2000 and 500. Each request carries the cursor from the previous reply.
TEST_F(CloudSync, ARunSendsDirtyRecordsInBatchesAndFetchesWhileThereIsMore) {
  signIn("ravi");
  for (int i = 0; i < 4498; ++i) ledger._put("entry", book, {{"party", party}});
  ledger._changed();
  ASSERT_EQ(ledger.dirtyCount(), 4500u);
  startSync();
  EXPECT_TRUE(cloud.syncing());

  Object sent = answerSync(Object{{"cursor", 10}, {"more", true}});
  EXPECT_EQ(cursorIn(sent), 0);
  EXPECT_EQ(changesIn(sent), 2000u);
  // A fractional cursor comes back truncated: 20.7 is sent as 20 in the next request.
  sent = answerSync(Object{{"cursor", 20.7}});
  EXPECT_EQ(cursorIn(sent), 10);
  EXPECT_EQ(changesIn(sent), 2000u);
  // The pending list is empty and "more" was not true: one more exchange for the last 500.
  sent = answerSync(Object{{"cursor", 25}, {"more", true}});
  EXPECT_EQ(cursorIn(sent), 20);
  EXPECT_EQ(changesIn(sent), 500u);
  sent = answerSync(Object{
      {"changes", Array{Object{{"k", "party"}, {"uid", "p-far"}, {"book", book}, {"ts", 1}}}},
      {"cursor", 30},
      {"more", "yes"}});  // anything but true means no
  // The previous "more" of true forces this fetch-only exchange with no changes. Its non-boolean
  // "more" ends the run.
  EXPECT_EQ(changesIn(sent), 0u);
  EXPECT_EQ(cursorIn(sent), 25);

  EXPECT_EQ(result, true);
  EXPECT_FALSE(cloud.syncing());
  EXPECT_FALSE(cloud.lastError());
  EXPECT_EQ(ledger.dirtyCount(), 0u);
  EXPECT_EQ(ledger.cursor(), 30);
  EXPECT_EQ(ledger.owner(), "ravi");
  EXPECT_EQ(ledger.last(), "2024-03-20T10:00:00.000");
  EXPECT_TRUE(ledger.get("p-far"));
  // sent counts records uploaded over all batches; received counts the one change downloaded.
  EXPECT_EQ(cloud.lastRun().sent, 4500);
  EXPECT_EQ(cloud.lastRun().received, 1);
  EXPECT_EQ(cloud.state(), SyncState::BackedUp);
}

// Each case builds 2002 dirty records, so the run needs batches of 2000 and 2. The first exchange
// succeeds with cursor 5 and the second fails its own way. A 200 with an unreadable body still
// means the server took the batch, so it is cleaned though reported offline. A 401 signs out and
// uses its "detail" as the message.
TEST_F(CloudSync, FailuresKeepWhatEarlierExchangesAchieved) {
  struct Case {
    std::string name;
    std::function<void(FakeHttp&)> second;
    std::optional<std::string> lastError;
    bool signedOut;
    bool secondBatchClean;  // the server took it before the reply could not be read
  };
  const std::vector<Case> cases = {
      {"no answer", [](FakeHttp& h) { h.fail(); }, msg::kOffline, false, false},
      {"refused", [](FakeHttp& h) { h.reply(403, R"({"error":"Viewers cannot change it."})"); },
       "Viewers cannot change it.", false, false},
      {"401", [](FakeHttp& h) { h.reply(401, R"({"detail":"Session over."})"); }, "Session over.",
       true, false},
      {"changes not a list", [](FakeHttp& h) { h.reply(200, R"({"changes":{}})"); }, msg::kOffline,
       false, true},
      {"a change without kind", [](FakeHttp& h) { h.reply(200, R"({"changes":[{"uid":"x"}]})"); },
       msg::kOffline, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears everything between cases. The 2001 parties plus the re-added book give 2002 records.
    ledger.clearAll();
    book = ledger.addBook("Shop", {}, "INR", "business");
    for (int i = 0; i < 2001; ++i) ledger._put("party", book, {});
    ledger._changed();
    signIn("ravi");
    const auto firstBatch = ledger.dirtyRecords();
    // Taken from the end of the full dirty list, so it falls in the second batch.
    const std::string lastOfSecond = firstBatch.back()->uid;
    startSync();
    answerSync(Object{{"cursor", 5}, {"more", false}});
    c.second(http);

    EXPECT_EQ(result, false);
    EXPECT_EQ(cloud.lastError(), c.lastError);
    EXPECT_EQ(session.username().has_value(), !c.signedOut);
    EXPECT_EQ(ledger.cursor(), 5);  // the first exchange's progress stays
    EXPECT_FALSE(ledger.last());    // no complete run
    EXPECT_FALSE(ledger.get(firstBatch.front()->uid)->dirty);
    EXPECT_EQ(ledger.get(lastOfSecond)->dirty, !c.secondBatchClean);
    EXPECT_EQ(ledger.size(), 2002u);    // nothing lost
    EXPECT_TRUE(http.waiting.empty());  // nothing retried at once
  }
}

// The run stays tied to the user it started for. After a switch of account, the reply is dropped:
// no record, cursor stays 0. The remaining 502 of the 2502 records are not sent.
TEST_F(CloudSync, ARunStopsWhenItsUserIsNoLongerSignedIn) {
  signIn("ravi");
  for (int i = 0; i < 2500; ++i) ledger._put("entry", book, {{"party", party}});
  ledger._changed();
  startSync();
  session._clear();
  signIn("asha");  // another account, while ravi's first batch is out
  answerSync(Object{
      {"changes", Array{Object{{"k", "party"}, {"uid", "p-ravi"}, {"book", book}, {"ts", 1}}}},
      {"cursor", 9}});
  EXPECT_EQ(result, false);
  EXPECT_FALSE(ledger.get("p-ravi"));  // ravi's reply is not taken
  EXPECT_EQ(ledger.cursor(), 0);
  EXPECT_TRUE(http.waiting.empty());  // nor is the rest of ravi's backlog sent for asha
}

TEST_F(CloudSync, ARunIsRefusedAtOnceWhenItCannotRun) {
  startSync();           // signed out
  EXPECT_FALSE(result);  // answered on the event loop, not inside the call
  settle();
  EXPECT_EQ(result, false);
  EXPECT_TRUE(http.sent.empty());

  signIn("ravi");
  startSync();
  std::optional<bool> second;
  // A second request while the first run waits on the fake is refused on the event loop. Only one
  // sync request is outstanding.
  cloud.syncNow([&](bool ok) { second = ok; });
  settle();
  EXPECT_EQ(second, false);  // one run at a time
  EXPECT_EQ(http.waiting.size(), 1u);
  answerSync({});
  EXPECT_EQ(result, true);
}

// A stored owner other than the signed-in user blocks every run before any request. The party is
// made clean on purpose, yet adopting (true) sends both records, so adopting marks everything
// dirty again. Clearing (false) empties the ledger and restarts from cursor 0.
TEST_F(CloudSync, AnotherAccountsKhataStopsSyncUntilTheDeviceIsSettled) {
  ledger.setSyncState({.owner = std::string("asha")});
  signIn("ravi");
  EXPECT_TRUE(cloud.otherAccountData());
  startSync();
  settle();
  EXPECT_EQ(result, false);
  EXPECT_TRUE(http.sent.empty());

  // Moved into this account: everything is sent again.
  Rec& rec = *ledger.getMutable(party);
  rec.dirty = false;
  cloud.adoptDeviceData(true, [&](bool ok) { result = ok; });
  EXPECT_FALSE(cloud.otherAccountData());
  EXPECT_EQ(ledger.owner(), "ravi");
  EXPECT_EQ(changesIn(answerSync({})), 2u);
  EXPECT_EQ(result, true);

  // Cleared instead: the device downloads the account's khata from the start.
  ledger.setSyncState({.owner = std::string("asha")});
  cloud.adoptDeviceData(false, [&](bool ok) { result = ok; });
  EXPECT_EQ(ledger.size(), 0u);
  const Object sent = answerSync({});
  EXPECT_EQ(changesIn(sent), 0u);
  EXPECT_EQ(cursorIn(sent), 0);
}

// Non-object entries in links, such as the 3, are skipped. Links are stored as book and target
// joined by a colon. In the second reply, a null business and a non-array links leave what is
// stored. A reply without books leaves the roles.
TEST_F(CloudSync, TheReplysBooksLinksAndBusinessReplaceTheStoredOnes) {
  signIn("ravi");
  startSync();
  answerSync(Object{{"books", Array{Object{{"book", "sh"}, {"owner", "asha"}, {"role", "viewer"}}}},
                    {"links", Array{Object{{"book", book}, {"target", "business"}}, 3}},
                    {"business", Object{{Key(party), Object{{"due_all", "10.00"}}}}}});
  EXPECT_EQ(ledger.roleFor("sh"), "viewer");
  EXPECT_EQ(ledger.links(), std::vector<std::string>{book + ":business"});
  EXPECT_TRUE(ledger.business().contains(Key(party)));

  startSync();
  answerSync(Object{{"business", nullptr}, {"links", "none"}});
  EXPECT_TRUE(ledger.business().contains(Key(party)));  // null leaves it
  EXPECT_EQ(ledger.links().size(), 1u);
  EXPECT_EQ(ledger.roleFor("sh"), "viewer");
}

// Edits while signed out schedule only the store's save. Each later edit restarts a 4000 ms timer:
// edits at 0 and 2000 sync at 6000, not at 5999. After that run completes, nothing more goes out
// within 60 s.
TEST_F(CloudSync, OneSyncFourSecondsAfterTheLastEditOfABurst) {
  ledger.update(party, {{"name", "signed out"}});
  EXPECT_EQ(scheduler.pending(), 1u);  // only the store's save
  signIn("ravi");
  ledger.update(party, {{"name", "A"}});
  scheduler.advance(2000);
  ledger.update(party, {{"name", "B"}});
  scheduler.advance(3999);
  EXPECT_TRUE(http.sent.empty());
  scheduler.advance(1);
  ASSERT_EQ(http.sent.size(), 1u);
  answerSync({});
  scheduler.advance(60'000);
  EXPECT_EQ(http.sent.size(), 1u);
}

// start records the user in by, reads the account, and runs a sync. It calls its callback only
// after that sync. canCreateBusiness stays false because the reply has no such member.
TEST_F(CloudSync, StartReadsTheAccountSyncsAndRepeatsEvery180Seconds) {
  signIn("ravi");
  bool started = false;
  cloud.start([&] { started = true; });
  EXPECT_EQ(ledger.by(), "ravi");
  EXPECT_EQ(http.waiting.front().request.url, kMePath);
  http.replyJson(Object{{"user", Object{{"username", "ravi"}, {"kind", "user"}}},
                        {"can_link_personal", true}});
  EXPECT_TRUE(cloud.isZuroUser());
  EXPECT_TRUE(cloud.canLinkPersonal());
  EXPECT_FALSE(cloud.canCreateBusiness());
  answerSync({});
  EXPECT_TRUE(started);

  // An edit made during a run, and nothing after it: the next periodic run sends it.
  scheduler.advance(100'000);
  // The periodic timer counts from the first run at 0, not from this manual run at 100000. So it
  // fires at 100000 + 79999 + 1 = 180000 and sends the record left dirty during this run.
  startSync();
  ledger.getMutable(party)->data.set("name", "changed meanwhile");
  ledger._touch(*ledger.getMutable(party));  // not counted as an edit, so no edit timer
  answerSync({});
  EXPECT_TRUE(ledger.get(party)->dirty);
  scheduler.advance(79'999);
  EXPECT_TRUE(http.waiting.empty());
  scheduler.advance(1);
  EXPECT_EQ(changesIn(answerSync({})), 1u);
  scheduler.advance(180'000);
  answerSync({});

  // stop clears the recorded user and the account and cancels every timer. A million milliseconds
  // later nothing has been sent.
  cloud.stop();
  EXPECT_FALSE(ledger.by());
  EXPECT_FALSE(cloud.me());
  scheduler.advance(1'000'000);
  EXPECT_TRUE(http.waiting.empty());
}

// With nothing failing, a signed-in user with dirty records is ChangesWaiting. A transport failure
// gives Offline. A 500 with an empty body falls back to ChangesWaiting because the records stay
// dirty.
TEST_F(CloudSync, TheSyncStateFollowsTheFirstThatApplies) {
  EXPECT_EQ(cloud.state(), SyncState::SignedOut);
  signIn("ravi");
  EXPECT_EQ(cloud.state(), SyncState::ChangesWaiting);  // dirty records
  startSync();
  EXPECT_EQ(cloud.state(), SyncState::Syncing);
  http.fail();
  EXPECT_EQ(cloud.state(), SyncState::Offline);
  startSync();
  answerSync({});
  EXPECT_EQ(cloud.state(), SyncState::BackedUp);
  startSync();
  http.reply(500, "");
  EXPECT_EQ(cloud.state(), SyncState::ChangesWaiting);
}

// Only object entries in invites are kept, so "junk" is dropped. A failed read keeps the previous
// invites and sets the offline message. A 401 with no message ends the session and reports a
// generic text with the status.
TEST_F(CloudSync, RefreshMeKeepsTheOldAccountOnFailureAndEndsTheSessionOn401) {
  signIn("ravi");
  cloud.refreshMe();
  http.replyJson(Object{{"user", Object{{"kind", "customer"}}},
                        {"invites", Array{Object{{"id", 4}}, "junk"}},
                        {"business", Object{{"name", "Ravi Traders"}}}});
  EXPECT_EQ(cloud.invites().size(), 1u);
  EXPECT_EQ(textOf(*cloud.business(), "name"), "Ravi Traders");
  EXPECT_FALSE(cloud.isZuroUser());
  cloud.refreshMe();
  http.fail();
  EXPECT_EQ(cloud.lastError(), msg::kOffline);
  EXPECT_EQ(cloud.invites().size(), 1u);
  cloud.refreshMe();
  http.reply(401, "{}");
  EXPECT_FALSE(session.username());
  EXPECT_EQ(cloud.lastError(), "Something went wrong (401).");
}

}  // namespace
}  // namespace vk
