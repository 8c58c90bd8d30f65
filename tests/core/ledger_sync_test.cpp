// The store's part of sync: merging the server's records with the tie rules, the noted-ts rule,
// shared books leaving the device, resetting, bookkeeping and the wire form.
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "core/khata/party_status.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Yields an empty array when the text does not parse or is not a JSON array.
Array parsedArray(const std::string& json) {
  auto parsed = parseJson(json);
  return parsed && parsed->array() ? *parsed->array() : Array{};
}

// Fixture with one book and one party, plus helpers to set the party's sync state and to build its
// wire form.
class LedgerSync : public LedgerFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    party = ledger._put("party", book, {{"name", "Ravi"}}).uid;
    ledger._changed();
  }
  // Gives the party a known time stamp and dirty state.
  void setParty(std::int64_t ts, bool dirty) {
    Rec& rec = *ledger.getMutable(party);
    rec.ts = ts;
    rec.dirty = dirty;
  }
  // Builds the wire JSON for the same party uid with a chosen ts and name, in the key order toWire
  // uses.
  std::string incomingParty(std::int64_t ts, const std::string& name) const {
    return R"({"k":"party","uid":")" + party + R"(","book":")" + book + R"(","ts":)" +
           std::to_string(ts) + R"(,"del":false,"data":{"name":")" + name + "\"}}";
  }
  std::string book, party;
};

// The local party has ts 1000 throughout. An incoming record wins when its ts is higher, or when
// it ties and the local copy has no unsent change. A dirty local copy keeps ties and older copies.
TEST_F(LedgerSync, TiesGoToAnUnsentLocalChangeAndOtherwiseToTheServer) {
  struct Case {
    bool localDirty;
    std::int64_t incomingTs;
    bool taken;
  };
  const std::vector<Case> cases = {
      {true, 999, false},  {true, 1000, false}, {true, 1001, true},
      {false, 999, false}, {false, 1000, true}, {false, 1001, true},
  };
  for (const Case& c : cases) {
    // Resets ts and dirty at the start of each case so the cases do not affect one another.
    setParty(1000, c.localDirty);
    const auto taken =
        ledger.applyRemote(parsedArray("[" + incomingParty(c.incomingTs, "Server") + "]"));
    // applyRemote returns the number of records it took, or nothing when the list as a whole
    // fails.
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, c.taken ? 1 : 0) << c.localDirty << " " << c.incomingTs;
    const Rec& rec = *ledger.get(party);
    EXPECT_EQ(rec.s("name"), c.taken ? "Server" : "Ravi");
    if (c.taken) {
      EXPECT_FALSE(rec.dirty);
      EXPECT_EQ(rec.ts, c.incomingTs);
      // Puts the local name back so the next case can tell whether the server's name arrived.
      ledger.getMutable(party)->data.set("name", "Ravi");
    }
  }
}

// Records taken from the server are saved and notify observers once per batch, but do not count as
// edits.
TEST_F(LedgerSync, ServerChangesAreSavedButAreNoEdits) {
  const std::int64_t edits = ledger.edits();
  int notified = 0;
  ledger.observers().subscribe([&] { ++notified; });
  ledger.saveNow();
  storage.writes.clear();
  // The entry has no del field and a fractional ts. The party's ts is one above the local one, so
  // it wins.
  const auto taken =
      ledger.applyRemote(parsedArray(R"([{"k":"entry","uid":"e-new","book":")" + book +
                                     R"(","ts":5.9,"data":{"amount":"1.00"}},)" +
                                     incomingParty(ledger.get(party)->ts + 1, "Renamed") + "]"));
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(ledger.edits(), edits);
  EXPECT_EQ(notified, 1);
  const Rec& entry = *ledger.get("e-new");
  EXPECT_EQ(entry.ts, 5);  // the fraction cut off
  EXPECT_FALSE(entry.dirty);
  std::vector<std::string> order;
  ledger.forEach([&](const Rec& r) { order.push_back(r.uid); });
  // A new record is appended after existing ones, and a replaced record keeps its position.
  EXPECT_EQ(order, (std::vector<std::string>{book, party, "e-new"}));  // replaced in place

  auto reopened = reopen();
  EXPECT_EQ(reopened->get(party)->s("name"), "Renamed");
  EXPECT_FALSE(reopened->get("e-new")->dirty);
}

// An incoming deletion without a data object marks the record deleted and clean, but keeps the
// fields the device holds.
TEST_F(LedgerSync, ADeletionWithoutDataKeepsTheDataTheDeviceHas) {
  setParty(1000, false);
  ledger.applyRemote(parsedArray(R"([{"k":"party","uid":")" + party + R"(","book":")" + book +
                                 R"(","ts":2000,"del":true}])"));
  const Rec& rec = *ledger.get(party);
  EXPECT_TRUE(rec.del);
  EXPECT_EQ(rec.s("name"), "Ravi");
  EXPECT_FALSE(rec.dirty);
}

TEST_F(LedgerSync, EntriesWithoutUidAreSkippedAndOneWithoutKindFailsTheWholeList) {
  // The first item has no uid, the second is not an object and the third has a non-string uid. All
  // three are skipped, so nothing is taken even though the third also lacks a kind.
  EXPECT_EQ(ledger.applyRemote(parsedArray(R"([{"k":"party","ts":1},7,{"uid":5}])")), 0);
  const std::size_t before = ledger.size();
  // A list item with a uid but no kind fails the whole list. The valid record before it is not
  // applied either.
  EXPECT_FALSE(ledger.applyRemote(
      parsedArray(R"([{"k":"party","uid":"p-x","book":"b","ts":1},{"uid":"p-y","ts":2}])")));
  EXPECT_EQ(ledger.size(), before);
  EXPECT_FALSE(ledger.get("p-x"));
}

// With no current book, the book whose name sorts first becomes current, not the first one in the
// list.
TEST_F(LedgerSync, TheFirstBookBecomesCurrentWhenThereIsNone) {
  ledger.clearAll();
  ledger.applyRemote(
      parsedArray(R"([{"k":"book","uid":"b-z","book":"b-z","ts":1,"data":{"name":"zeta"}},)"
                  R"({"k":"book","uid":"b-a","book":"b-a","ts":1,"data":{"name":"Alpha"}}])"));
  EXPECT_EQ(ledger.cur(), "b-a");
  // The current book deleted elsewhere: the next one by name.
  ledger.applyRemote(parsedArray(R"([{"k":"book","uid":"b-a","book":"b-a","ts":2,"del":true}])"));
  EXPECT_EQ(ledger.cur(), "b-z");
}

// markSent gets the (uid, ts) pairs noted when a batch went out. A record is cleared only if its
// ts still equals the noted value. The update below raises the other party's ts, so it stays
// dirty.
TEST_F(LedgerSync, ARecordChangedWhileItsBatchWasUnderWayStaysDirty) {
  const std::string other = ledger._put("party", book, {{"name", "Sita"}}).uid;
  const std::vector<std::pair<std::string, std::int64_t>> noted = {{party, ledger.get(party)->ts},
                                                                   {other, ledger.get(other)->ts}};
  ledger.update(other, {{"name", "Sita Devi"}});  // while the request is out
  ledger.markSent(noted);
  EXPECT_FALSE(ledger.get(party)->dirty);
  EXPECT_TRUE(ledger.get(other)->dirty);
  // dirtyRecords lists in store order. The book is still dirty from addBook because it was never
  // in the noted batch.
  EXPECT_EQ(ledger.dirtyRecords(), (std::vector<const Rec*>{ledger.get(book), ledger.get(other)}));
  EXPECT_EQ(ledger.dirtyCount(), 2u);
  // The cleared dirty flag is persisted.
  EXPECT_FALSE(reopen()->get(party)->dirty);
}

TEST_F(LedgerSync, ABookNoLongerSharedLeavesTheDeviceWhateverItsState) {
  ledger.applyRemote(parsedArray(
      R"([{"k":"book","uid":"sh","book":"sh","ts":1,"data":{"name":"Aaa shared"}},)"
      R"({"k":"party","uid":"sh-p","book":"sh","ts":1,"data":{"name":"X"}},)"
      R"({"k":"entry","uid":"sh-e","book":"sh","ts":1,"data":{"party":"sh-p","amount":"5"}}])"));
  // setShared keeps only book, owner, owner_name and role. It drops extra keys and any item
  // without a book.
  ledger.setShared(parsedArray(
      R"([{"book":"sh","owner":"asha","owner_name":"Asha","role":"staff","extra":1},{"role":"x"}])"));
  EXPECT_EQ(toJson(Value(ledger.shared())),
            R"({"sh":{"owner":"asha","owner_name":"Asha","role":"staff"}})");
  EXPECT_EQ(ledger.roleFor("sh"), "staff");
  // An entry in the device's own book, used later to check that its indexes survive the removal.
  ledger.addEntry(1000, "", party, "gave");
  ledger.selectBook("sh");
  ledger.update("sh-p", {{"name", "edited here"}});  // dirty, and still it goes
  ledger.saveNow();

  // An empty share list removes the shared book and every record in it, dirty or not. The current
  // book falls back to the device's own book.
  ledger.setShared({});
  EXPECT_FALSE(ledger.get("sh"));
  EXPECT_FALSE(ledger.get("sh-p"));
  EXPECT_FALSE(ledger.get("sh-e"));
  EXPECT_EQ(ledger.cur(), book);
  EXPECT_EQ(ledger.status(party).balance, 1000);  // the indexes hold what stays
  EXPECT_EQ(ledger.parties().size(), 1u);
  auto reopened = reopen();
  EXPECT_FALSE(reopened->get("sh-p"));
  EXPECT_EQ(reopened->size(), 3u);  // the book, its party and its entry
}

// resetCloud clears owner, cursor, last sync time, links, business figures and shares, and drops
// the shared book's records. It marks every remaining record dirty without touching time stamps,
// so the next sync sends them all.
TEST_F(LedgerSync, ResetForgetsTheAccountAndMarksEverythingForSending) {
  ledger.applyRemote(
      parsedArray(R"([{"k":"book","uid":"sh","book":"sh","ts":1,"data":{"name":"A"}},)"
                  R"({"k":"party","uid":"sh-p","book":"sh","ts":1,"data":{}}])"));
  ledger.setShared(parsedArray(R"([{"book":"sh","owner":"asha","role":"viewer"}])"));
  ledger.markSent({{party, ledger.get(party)->ts}});
  ledger.selectBook("sh");
  // setSyncState takes a struct of optional fields set with designated initializers.
  ledger.setSyncState({.at = clock.nowMs(),
                       .business = Object{{Key(party), Object{{"due_all", "1.00"}}}},
                       .cursor = 42,
                       .links = std::vector<std::string>{book + ":business"},
                       .owner = std::string("ravi")});
  const std::int64_t partyTs = ledger.get(party)->ts;

  ledger.resetCloud();
  EXPECT_FALSE(ledger.owner());
  EXPECT_EQ(ledger.cursor(), 0);
  EXPECT_FALSE(ledger.last());
  EXPECT_TRUE(ledger.links().empty());
  EXPECT_TRUE(ledger.business().empty());
  EXPECT_TRUE(ledger.shared().empty());
  EXPECT_FALSE(ledger.get("sh"));
  EXPECT_EQ(ledger.cur(), book);
  EXPECT_TRUE(ledger.get(party)->dirty);
  EXPECT_EQ(ledger.get(party)->ts, partyTs);
  EXPECT_EQ(ledger.dirtyCount(), ledger.size());
}

TEST_F(LedgerSync, SyncStateIsStoredAndIsNoEdit) {
  const std::int64_t edits = ledger.edits();
  ledger.setSyncState({.at = clock.nowMs(), .cursor = 7, .owner = std::string("ravi")});
  // The second call sets only links. The cursor, owner and time from the first call are kept, as
  // the checks after reopening show.
  ledger.setSyncState({.links = std::vector<std::string>{book + ":personal"}});
  EXPECT_EQ(ledger.edits(), edits);
  auto reopened = reopen();
  EXPECT_EQ(reopened->cursor(), 7);
  EXPECT_EQ(reopened->owner(), "ravi");
  // The at value is stored and read back as the text that last() returns.
  EXPECT_EQ(reopened->last(), "2024-03-20T10:00:00.000");
  EXPECT_TRUE(reopened->linked(book, "personal"));
}

// toWire writes k, uid, book, ts, del and data in that order. A deleted record leaves out data
// entirely.
TEST_F(LedgerSync, TheWireFormLeavesOutTheDataOfADeletedRecord) {
  Rec& rec = *ledger.getMutable(party);
  rec.ts = 77;
  EXPECT_EQ(Ledger::toWire(rec), R"({"k":"party","uid":")" + party + R"(","book":")" + book +
                                     R"(","ts":77,"del":false,"data":{"name":"Ravi"}})");
  rec.del = true;
  EXPECT_EQ(Ledger::toWire(rec), R"({"k":"party","uid":")" + party + R"(","book":")" + book +
                                     R"(","ts":77,"del":true})");
}

}  // namespace
}  // namespace vk
