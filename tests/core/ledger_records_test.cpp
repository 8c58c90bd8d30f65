/*
 * Exercises the ledger's record layer on a fixture that supplies a manual clock, a manual
 * scheduler and in-memory storage. The tests cover uid generation, how _put stamps author, book
 * and time stamp, and how _touch keeps time stamps rising up to a ceiling. They also cover field
 * merging on update, cascading deletes with their undo closures, debounced saving and edit
 * counting. Each Records test starts from the book SetUp builds, so counts such as the six deleted
 * records follow from that layout.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/base/uid.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Fixture whose book holds two parties, each with five records. Tests reach records only through
// forEach, get and getMutable.
class Records : public LedgerFixture {
 protected:
  // A book with two parties, each with an entry, a rule and a bill; the bill has its entry.
  void SetUp() override {
    book = ledger.addBook("Shop", {}, "INR", "business");
    // Loops over pointers to the two uid members so both parties get the same set of records.
    for (auto* party : {&ravi, &sita}) {
      *party = ledger._put("party", book, {{"name", "P"}}).uid;
      ledger._put("entry", book, {{"party", *party}, {"type", "gave"}, {"amount", "10.00"}});
      ledger._put("recurring", book, {{"party", *party}, {"every", "week"}});
      const std::string bill =
          ledger._put("bill", book, {{"party", *party}, {"no", "INV-0001"}}).uid;
      // This entry carries both the party and the bill, so deleting either the party or the bill
      // takes it along.
      ledger._put("entry", book, {{"party", *party}, {"bill", bill}, {"type", "gave"}});
    }
    // Called once after the raw _put calls, before any test subscribes an observer, so no test
    // counts the setup as a notification.
    ledger._changed();
  }

  // Deleted records stay in the store with del set and are still visited by forEach, so this
  // collects them as tombstones.
  std::set<std::string> deletedUids() const {
    std::set<std::string> out;
    ledger.forEach([&](const Rec& r) {
      if (r.del) out.insert(r.uid);
    });
    return out;
  }

  std::string book, ravi, sita;
};

// Draws 2000 uids (32000 characters) and expects every one of the 36 lowercase letters and digits
// to appear and no uid to repeat.
TEST(Uid, SixteenCharactersFromTheAlphabetAllDrawn) {
  std::set<char> seen;
  std::set<std::string> uids;
  for (int i = 0; i < 2000; ++i) {
    const std::string uid = newUid();
    ASSERT_EQ(uid.size(), 16u);
    for (char c : uid) {
      ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << uid;
      seen.insert(c);
    }
    uids.insert(uid);
  }
  EXPECT_EQ(seen.size(), 36u);
  EXPECT_EQ(uids.size(), 2000u);
}

// setBy names the author that _put writes into "by", unless the fields already carry one. A book
// record gets no author, and its book field is its own uid, whatever book argument is passed.
TEST_F(Records, PutMakesADirtyRecordAndStampsTheAuthorExceptOnBooks) {
  ledger.setBy(std::string("asha"));
  const Rec& party = ledger._put("party", book, {{"name", "X"}});
  const Rec& own = ledger._put("entry", book, {{"by", "kept"}});
  const Rec& newBook = ledger._put("book", "ignored", {});
  EXPECT_EQ(party.s("by"), "asha");
  EXPECT_EQ(own.s("by"), "kept");
  EXPECT_FALSE(newBook.data.contains("by"));
  EXPECT_EQ(newBook.book, newBook.uid);
  EXPECT_EQ(party.book, book);
  EXPECT_TRUE(party.dirty);
  EXPECT_FALSE(party.del);
  EXPECT_EQ(party.ts, clock.nowMs());
}

// _touch sets ts to the larger of the clock and ts + 1 and marks the record dirty. With the clock
// still, two touches give first + 2. After the clock goes back 60 s, ts + 1 still wins (first +
// 3). After it goes forward 120 s, the clock is 60 s past the start and wins.
TEST_F(Records, TouchRaisesTheTimeStampEvenWhenTheClockStandsStillOrGoesBack) {
  Rec& rec = *ledger.getMutable(ravi);
  rec.dirty = false;
  const std::int64_t first = rec.ts;
  ledger._touch(rec);
  ledger._touch(rec);
  EXPECT_EQ(rec.ts, first + 2);
  EXPECT_TRUE(rec.dirty);
  clock.advance(-60'000);
  ledger._touch(rec);
  EXPECT_EQ(rec.ts, first + 3);
  clock.advance(120'000);
  ledger._touch(rec);
  EXPECT_EQ(rec.ts, clock.nowMs());
}

// ts values from kLatestTs - 1 up to the int64 maximum all come out as kLatestTs, so the increment
// never passes it.
TEST_F(Records, TouchNeverRunsPastTheLatestTimeStamp) {
  Rec& rec = *ledger.getMutable(ravi);
  for (const std::int64_t ts :
       {kLatestTs - 1, kLatestTs, std::numeric_limits<std::int64_t>::max()}) {
    rec.ts = ts;
    ledger._touch(rec);
    EXPECT_EQ(rec.ts, kLatestTs) << ts;
  }
  // A record touched at the latest ts still reads back.
  EXPECT_TRUE(recFromJson(std::string_view(toJson(rec))));
}

// Update merges the given fields into the record's data and notifies observers once per call, not
// once per field.
TEST_F(Records, UpdateMergesFieldsAndIgnoresMissingOrDeletedRecords) {
  int notified = 0;
  ledger.observers().subscribe([&] { ++notified; });
  ledger.update(ravi, {{"phone", "98"}, {"name", "Ravi"}});
  const Rec* party = ledger.get(ravi);
  EXPECT_EQ(party->s("name"), "Ravi");
  EXPECT_EQ(party->s("phone"), "98");
  // The existing "name" key keeps its position and the new "phone" key is added after it.
  EXPECT_EQ(party->data.begin()->key.name(), "name");  // written over in place
  EXPECT_EQ(notified, 1);

  // An unknown uid is ignored.
  ledger.update("nobody", {{"name", "x"}});
  ledger.deleteRecord(sita);
  notified = 0;
  // A deleted record is neither changed nor announced.
  ledger.update(sita, {{"name", "x"}});
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(ledger.get(sita)->s("name"), "P");
}

// Setting a book's currency also rewrites its symbol from currencyOf. An unknown code falls back
// to the rupee, so its symbol is the one written here.
TEST_F(Records, UpdatingABooksCurrencyRewritesItsSymbol) {
  ledger.update(book, {{"currency", "KWD"}});
  EXPECT_EQ(ledger.get(book)->s("symbol"), "KWD");
  ledger.update(book, {{"currency", "nonsense"}});
  EXPECT_EQ(ledger.get(book)->s("symbol"), "₹");
}

TEST_F(Records, DeletingAPartyTakesItsRecordsAndUndoBringsBackExactlyThose) {
  // Already deleted before: must stay deleted after the undo.
  const std::string oldEntry = ledger._put("entry", book, {{"party", ravi}, {"type", "got"}}).uid;
  ledger.deleteRecord(oldEntry);
  const std::int64_t oldEntryTs = ledger.get(oldEntry)->ts;

  const auto before = deletedUids();
  ASSERT_EQ(before, std::set<std::string>{oldEntry});
  // deleteRecord returns an undo closure that restores exactly the records this call deleted.
  const auto undo = ledger.deleteRecord(ravi);
  const auto after = deletedUids();
  EXPECT_EQ(after.size(), 1u + 5u);  // the party, its entry, rule, bill and the bill's entry
  // Records that are neither the party nor refer to it by "party" must stay live. The bill's entry
  // also names the party, so it is exempt from the check.
  ledger.forEach([&](const Rec& r) {
    if (r.uid != ravi && r.s("party") != ravi) {
      EXPECT_FALSE(r.del) << r.k;
    }
  });
  const std::int64_t deletedTs = ledger.get(ravi)->ts;

  // The clock moves on so the restored time stamp can be checked to rise past the deletion's.
  clock.advance(5);
  undo();
  // The entry deleted before the party stays deleted, and its time stamp is left as it was.
  EXPECT_EQ(deletedUids(), before);
  const Rec* party = ledger.get(ravi);
  EXPECT_GT(party->ts, deletedTs);
  EXPECT_TRUE(party->dirty);
  EXPECT_EQ(party->s("name"), "P");
  EXPECT_EQ(ledger.get(oldEntry)->ts, oldEntryTs);
}

// The undo holds the data as it was when the delete ran. A later change through getMutable is
// overwritten on undo.
TEST_F(Records, UndoPutsBackTheDataAsItWasAtTheDeletion) {
  const auto undo = ledger.deleteRecord(ravi);
  ledger.getMutable(ravi)->data.set("name", "changed meanwhile");
  undo();
  EXPECT_EQ(ledger.get(ravi)->s("name"), "P");
}

// A bill's delete cascades only to entries whose "bill" field names it. The party's other entry,
// rule and the party itself stay live.
TEST_F(Records, DeletingABillTakesOnlyItsEntries) {
  std::string bill;
  ledger.forEach([&](const Rec& r) {
    if (r.k == "bill" && r.s("party") == ravi) bill = r.uid;
  });
  ledger.deleteRecord(bill);
  std::set<std::string> kinds;
  ledger.forEach([&](const Rec& r) {
    // Tags each deleted record by kind, adding "+bill" when it refers to the deleted bill.
    if (r.del) kinds.insert(r.k + (r.s("bill") == bill ? "+bill" : ""));
  });
  EXPECT_EQ(kinds, (std::set<std::string>{"bill", "entry+bill"}));
}

// Deleting a uid that does not exist changes nothing, and its undo does not count as an edit.
TEST_F(Records, DeletingAnUnknownUidGivesAnUndoThatDoesNothing) {
  const std::int64_t edits = ledger.edits();
  const auto undo = ledger.deleteRecord("nobody");
  undo();
  EXPECT_EQ(ledger.edits(), edits);
}

// The save is debounced: each change restarts a 400 ms timer. The update at 300 ms pushes the save
// to 700 ms, so nothing is written at 699 ms and one write lands at 700 ms with both changed
// parties.
TEST_F(Records, ChangesAreSavedOnce400MsAfterTheLastOfABurst) {
  // Flushes the setup first so only the changes below are pending.
  ledger.saveNow();
  storage.writes.clear();
  ledger.update(ravi, {{"a", "1"}});
  scheduler.advance(300);
  ledger.update(ravi, {{"a", "2"}});
  ledger.update(sita, {{"a", "3"}});
  scheduler.advance(399);
  EXPECT_TRUE(storage.writes.empty());
  scheduler.advance(1);
  ASSERT_EQ(storage.writes.size(), 1u);
  EXPECT_EQ(storage.writes[0].upserts.size(), 2u);  // what changed, not the khata
}

// Selecting a book and a _changed(false) call leave the edit counter alone. A user update adds one
// and fires editObservers once.
TEST_F(Records, OnlyUserEditsCountAsEdits) {
  int editNotices = 0;
  ledger.editObservers().subscribe([&] { ++editNotices; });
  const std::int64_t edits = ledger.edits();
  ledger.selectBook(book);
  ledger._changed(false);
  EXPECT_EQ(ledger.edits(), edits);
  ledger.update(ravi, {{"a", "1"}});
  EXPECT_EQ(ledger.edits(), edits + 1);
  EXPECT_EQ(editNotices, 1);
}

// clearAll empties memory and storage at once, leaves no current book and cancels the pending
// save. A store reopened on the same storage is empty.
TEST_F(Records, ClearAllForgetsEverythingAndWritesAtOnce) {
  ledger.saveNow();
  ledger.clearAll();
  EXPECT_EQ(ledger.size(), 0u);
  EXPECT_FALSE(ledger.cur());
  EXPECT_TRUE(storage.rows.empty());
  EXPECT_EQ(scheduler.pending(), 0u);
  const auto next = reopen();
  EXPECT_EQ(next->size(), 0u);
}

}  // namespace
}  // namespace vk
