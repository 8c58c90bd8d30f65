// Staff, invitations, balance links and book links against a scripted server: what each sends,
// what it reports, and that the operations that must sync first never report a failed sync as
// success.
#include <gtest/gtest.h>

#include "cloud_fakes.h"
#include "core/cloud/messages.h"

namespace vk {
namespace {

using test::FakeHttp;

// Strips the fixed scheme-and-host prefix by its length alone, so assertions compare only the API
// path. The prefix is not checked, so a request to another host gives a mangled path and the
// comparison fails.
std::string pathOf(const HttpRequest& request) {
  return request.url.substr(std::string("https://zuro.example").size());
}

// Each test starts with one business book and one party, both dirty, and a signed-in user. Any
// operation that syncs first therefore has exactly two records to send, which the balance-link
// test counts.
class CloudStaff : public test::CloudFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    party = ledger._put("party", book, {{"name", "Ravi"}}).uid;
    // Commits the direct insert so the party joins the book among the dirty records that the first
    // sync uploads.
    ledger._changed();
    signIn("asha");
  }
  // Clears the previous result before handing out the callback, so every operation is judged on
  // its own answer. A nullopt error means success. The lambda captures this, so it must not
  // outlive the fixture.
  Cloud::ErrorDone keep() {
    answered = false;
    error.reset();
    return [this](std::optional<std::string> e) {
      answered = true;
      error = std::move(e);
    };
  }
  std::string book, party;
  bool answered = false;
  std::optional<std::string> error;
};

// The invitation is only sent once the preliminary sync is answered: answerSync completes the
// sync, and the next waiting request is the invite. An empty name is still sent as a member, and
// an empty object reply counts as success.
TEST_F(CloudStaff, InviteSyncsFirstThenSendsTheInvitation) {
  cloud.invite(book, "98765 43210", "staff", "", keep());
  answerSync({});
  const HttpRequest sent = http.replyJson(Object{});
  EXPECT_EQ(pathOf(sent), "/api/v1/vantro/staff/invite");
  EXPECT_EQ(FakeHttp::bodyOf(sent),
            (Object{{"book", book}, {"contact", "98765 43210"}, {"role", "staff"}, {"name", ""}}));
  EXPECT_TRUE(answered);
  EXPECT_FALSE(error);
}

// Every failure case is crossed with every sync-first operation, 4 × 3 = 12 runs. The first two
// cases end the sync on the wire. The last two stop it from starting, so they script no reply.
TEST_F(CloudStaff, AFailedSyncFirstIsReportedAndNothingElseIsSent) {
  struct Case {
    std::string name;
    // Sets up a condition that keeps the sync from starting. It is empty when the sync does start
    // and then fails on the wire.
    std::function<void()> before;
    std::function<void(FakeHttp&)> sync;  // how the preliminary sync ends
    std::string error;
  };
  const std::vector<Case> cases = {
      {"offline", {}, [](FakeHttp& h) { h.fail(); }, msg::kUnreachable},
      {"refused", {}, [](FakeHttp& h) { h.reply(403, R"({"error":"No access."})"); }, "No access."},
      // A sync that cannot start has no message of its own: still no success.
      {"already syncing", [this] { cloud.syncNow(); }, {}, msg::kSyncRunning},
      {"another account's khata",
       [this] { ledger.setSyncState({.owner = std::string("ravi")}); },
       {},
       msg::kOtherAccountData},
  };
  const std::vector<std::function<void(Cloud::ErrorDone)>> operations = {
      [this](Cloud::ErrorDone d) { cloud.invite(book, "x", "viewer", "X", d); },
      [this](Cloud::ErrorDone d) { cloud.setLink(book, "business", true, d); },
      [this](Cloud::ErrorDone d) {
        // shareLink reports through a ShareLinkResult rather than an error callback. This adapter
        // also checks that no url came back on failure, then forwards only the error so all three
        // operations are compared alike.
        cloud.shareLink(party, [d](ShareLinkResult r) {
          EXPECT_FALSE(r.url);
          d(r.error);
        });
      },
  };
  for (const Case& c : cases) {
    for (const auto& operation : operations) {
      SCOPED_TRACE(c.name);
      // Resets the stored owner to the signed-in user on every iteration. This undoes the
      // other-account owner a previous case set, so only this case's own setup applies.
      ledger.setSyncState({.owner = std::string("asha")});
      // For "already syncing" this starts a run that stays waiting on the fake, so the operation's
      // own sync cannot start.
      if (c.before) c.before();
      // Remembers the request count so the check below looks only at requests this iteration sent.
      const std::size_t sentBefore = http.sent.size();
      operation(keep());
      if (c.sync) c.sync(http);
      // Runs queued event-loop work. A sync that cannot start is refused there, not inside the
      // call, so without this the callback would not yet have fired.
      settle();
      EXPECT_TRUE(answered);
      EXPECT_EQ(error, c.error);
      // Only the preliminary sync went out, if any.
      for (std::size_t i = sentBefore; i < http.sent.size(); ++i)
        EXPECT_EQ(pathOf(http.sent[i]), "/api/v1/vantro/sync");
      while (!http.waiting.empty()) http.replyJson(Object{});  // a run left over
    }
  }
}

// Accepting goes answer, account read, then sync, and the callback waits for the sync because its
// books list carries the new role. Declining goes answer, then account read, and stops.
TEST_F(CloudStaff, AnsweringAnInvitationReadsTheAccountAgainAndSyncsOnlyAfterAccepting) {
  cloud.answerInvite(7, false, keep());
  EXPECT_EQ(FakeHttp::bodyOf(http.replyJson(Object{})), (Object{{"id", 7}}));
  EXPECT_EQ(http.waiting.front().request.url, "https://zuro.example/api/v1/vantro/me");
  http.replyJson(Object{{"invites", Array{}}});
  EXPECT_FALSE(answered);
  // The role for the shared book comes from this sync reply's books list, not from the answer
  // reply.
  answerSync(Object{{"books", Array{Object{{"book", "sh"}, {"role", "staff"}}}}});
  EXPECT_TRUE(answered);
  EXPECT_FALSE(error);
  EXPECT_EQ(ledger.roleFor("sh"), "staff");

  cloud.answerInvite(8, true, keep());
  // Declining adds a decline flag to the id; accepting sent the id alone.
  EXPECT_EQ(FakeHttp::bodyOf(http.replyJson(Object{})), (Object{{"id", 8}, {"decline", true}}));
  http.replyJson(Object{});
  EXPECT_TRUE(answered);
  EXPECT_TRUE(http.waiting.empty());  // no sync after declining

  // A failed answer still reads the account, then reports the failure.
  cloud.answerInvite(9, false, keep());
  // The message comes from the body's "error" member, but it is reported only after the account
  // read that still follows.
  http.reply(404, R"({"error":"This invitation is no longer open."})");
  EXPECT_EQ(pathOf(http.waiting.front().request), "/api/v1/vantro/me");
  http.replyJson(Object{});
  EXPECT_EQ(error, "This invitation is no longer open.");
  EXPECT_TRUE(http.waiting.empty());
}

// Each case runs twice. First a 409 whose "error" member becomes the message, then a transport
// failure mapped to the generic unreachable message. None of these sync first, so the first
// waiting request is the operation's own.
TEST_F(CloudStaff, TheSimpleOperationsSendTheirMembersAndReportTheServersMessage) {
  struct Case {
    std::function<void(Cloud&, Cloud::ErrorDone)> call;
    std::string path;
    Object body;
  };
  const std::vector<Case> cases = {
      {[](Cloud& c, auto d) { c.setRole(3, "viewer", d); }, "/api/v1/vantro/staff/role",
       Object{{"id", 3}, {"role", "viewer"}}},
      {[](Cloud& c, auto d) { c.removeStaff(3, d); }, "/api/v1/vantro/staff/remove",
       Object{{"id", 3}}},
      {[](Cloud& c, auto d) { c.createBusiness("Asha Traders", d); },
       "/api/v1/vantro/business/create", Object{{"name", "Asha Traders"}}},
  };
  for (const Case& c : cases) {
    c.call(cloud, keep());
    EXPECT_EQ(pathOf(http.waiting.front().request), c.path);
    // reply returns the request it answered, so the sent body is checked against the same
    // exchange.
    EXPECT_EQ(FakeHttp::bodyOf(http.reply(409, R"({"error":"Not now."})")), c.body);
    EXPECT_EQ(error, "Not now.");
    c.call(cloud, keep());
    http.fail();
    EXPECT_EQ(error, msg::kUnreachable);
  }
}

// The shared book is made current before leaving. The callback waits for the sync whose empty
// books list removes the book from the device. The current book then falls back to the device's
// own book.
TEST_F(CloudStaff, LeavingSyncsSoTheBookLeavesTheDevice) {
  ledger.applyRemote(Array{Object{{"k", "book"}, {"uid", "sh"}, {"book", "sh"}, {"ts", 1}}});
  ledger.setShared(Array{Object{{"book", "sh"}, {"role", "staff"}}});
  ledger.selectBook("sh");
  cloud.leave("sh", keep());
  EXPECT_EQ(FakeHttp::bodyOf(http.replyJson(Object{})), (Object{{"book", "sh"}}));
  EXPECT_FALSE(answered);
  answerSync(Object{{"books", Array{}}});
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ledger.get("sh"));
  EXPECT_EQ(ledger.cur(), book);
}

// The book travels as a query parameter. The bare 5 in the staff array is not an object and is
// dropped, leaving one member. On failure the result holds an empty list, not the earlier one,
// plus the unreachable message.
TEST_F(CloudStaff, StaffListGivesTheListOrAnEmptyListWithTheMessage) {
  std::optional<StaffListResult> list;
  cloud.staffList(book, [&](StaffListResult r) { list = std::move(r); });
  EXPECT_EQ(http.waiting.front().request.url,
            "https://zuro.example/api/v1/vantro/staff?book=" + book);
  http.replyJson(Object{{"staff", Array{Object{{"id", 1}, {"status", "active"}}, 5}}});
  ASSERT_TRUE(list);
  EXPECT_EQ(list->staff.size(), 1u);
  EXPECT_FALSE(list->error);
  cloud.staffList(book, [&](StaffListResult r) { list = std::move(r); });
  http.fail();
  EXPECT_TRUE(list->staff.empty());
  EXPECT_EQ(list->error, msg::kUnreachable);
}

// The link reply's "links" replaces the ledger's links, and "business" replaces the per-party
// summaries. The second reply has links but no "business" member.
TEST_F(CloudStaff, LinksComeBackAsTheDevicesLinksAndSummaries) {
  cloud.setLink(book, "business", true, keep());
  answerSync({});
  const HttpRequest sent =
      http.replyJson(Object{{"links", Array{Object{{"book", book}, {"target", "business"}}}},
                            {"business", Object{{Key(party), Object{{"due_shop", "0.00"}}}}}});
  EXPECT_EQ(FakeHttp::bodyOf(sent), (Object{{"book", book}, {"target", "business"}, {"on", true}}));
  EXPECT_FALSE(error);
  EXPECT_TRUE(ledger.linked(book, "business"));
  EXPECT_TRUE(ledger.business().contains(Key(party)));

  cloud.setLink(book, "business", false, keep());
  answerSync({});
  // Turning the link off sends on as boolean false rather than leaving it out.
  EXPECT_EQ(FakeHttp::bodyOf(http.replyJson(Object{{"links", Array{}}})).find("on")->isFalse(),
            true);
  EXPECT_FALSE(ledger.linked(book, "business"));
  EXPECT_TRUE(ledger.business().contains(Key(party)));  // no "business": the summaries stay
}

// The sync carries both dirty records, the book and the party, before the link request. That
// request then names only the party's uid.
TEST_F(CloudStaff, ABalanceLinkSyncsFirstSoAPartyMadeOfflineExists) {
  std::optional<ShareLinkResult> link;
  cloud.shareLink(party, [&](ShareLinkResult r) { link = std::move(r); });
  EXPECT_EQ(changesIn(answerSync({})), 2u);
  EXPECT_EQ(FakeHttp::bodyOf(http.replyJson(Object{{"url", "https://zuro.example/b/x"}})),
            (Object{{"party", party}}));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, "https://zuro.example/b/x");
  EXPECT_FALSE(link->error);
}

// The first sync brings the shared book with a manager role. Wiping then drops it from the device
// and falls back to the device's own book. It also clears owner and cursor, and marks the own two
// records dirty again for a later upload.
TEST_F(CloudStaff, WipingWhileASharedBookIsCurrentLeavesTheDevicesOwnKhata) {
  cloud.syncNow();
  answerSync(Object{{"changes", Array{Object{{"k", "book"},
                                             {"uid", "sh"},
                                             {"book", "sh"},
                                             {"ts", 1},
                                             {"data", Object{{"name", "A shared"}}}}}},
                    {"books", Array{Object{{"book", "sh"}, {"role", "manager"}}}}});
  ledger.selectBook("sh");
  cloud.wipeCloud(keep());
  EXPECT_EQ(pathOf(http.replyJson(Object{})), "/api/v1/vantro/wipe");
  EXPECT_FALSE(error);
  EXPECT_FALSE(ledger.get("sh"));
  EXPECT_EQ(ledger.cur(), book);
  EXPECT_EQ(ledger.dirtyCount(), 2u);
  EXPECT_FALSE(ledger.owner());
  EXPECT_EQ(ledger.cursor(), 0);
}

}  // namespace
}  // namespace vk
