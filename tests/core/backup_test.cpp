/*
 * Tests how the store imports and writes backups, using the ledger from LedgerFixture.
 * importBackup reads records in file order and takes each one that is new or has a newer ts than
 * the copy it holds. It marks taken records dirty and stops at the first record it cannot read,
 * keeping the ones taken before it. ImportResult reports how many records were taken and whether
 * the import failed. backupJson writes a header followed by every record, without the dirty flag.
 */
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Joins record texts as given, so a case can insert malformed records unchanged. Commas go only
// between records, so an empty list gives "recs":[].
std::string backupOf(std::initializer_list<const char*> recs) {
  std::string text = R"({"app":"vantro-kuvi","exported":"2024-03-01T09:00:00.000","recs":[)";
  bool first = true;
  for (const char* r : recs) {
    if (!first) text += ',';
    first = false;
    text += r;
  }
  return text + "]}";
}

constexpr const char* kBook =
    R"({"k":"book","uid":"b1","book":"b1","ts":100,"del":false,"data":{"name":"Shop"}})";
constexpr const char* kParty =
    R"({"k":"party","uid":"p1","book":"b1","ts":100,"del":false,"data":{"name":"Ravi"}})";
// Same uid and book as kParty, but with ts 200, deleted and renamed, so it replaces the held
// record.
constexpr const char* kPartyNewerDeleted =
    R"({"k":"party","uid":"p1","book":"b1","ts":200,"del":true,"data":{"name":"Ravi K"}})";

class Backup : public LedgerFixture {};

TEST_F(Backup, ImportTakesNewRecordsOnceAndSelectsABook) {
  const std::string file = backupOf({kBook, kParty});
  ImportResult first = ledger.importBackup(file);
  EXPECT_FALSE(first.failed);
  EXPECT_EQ(first.taken, 2);
  // Importing a book makes it the current one.
  EXPECT_EQ(ledger.cur(), "b1");
  EXPECT_TRUE(ledger.get("p1")->dirty);
  ImportResult second = ledger.importBackup(file);
  // Equal ts does not count as newer, so the same file takes nothing the second time.
  EXPECT_EQ(second.taken, 0);
}

TEST_F(Backup, NewerRecordsReplaceOlderOnesWholeAndOlderAreSkipped) {
  ledger.importBackup(backupOf({kBook, kParty}));
  // Clears dirty so the next check can show that the replacement set it again.
  ledger.getMutable("p1")->dirty = false;
  EXPECT_EQ(ledger.importBackup(backupOf({kPartyNewerDeleted})).taken, 1);
  const Rec* p = ledger.get("p1");
  EXPECT_TRUE(p->del);
  EXPECT_TRUE(p->dirty);
  // The whole data object was replaced, so the name comes from the newer record.
  EXPECT_EQ(p->s("name"), "Ravi K");
  // ts 100 is older than the held 200, so the record is skipped and the deletion stands.
  EXPECT_EQ(ledger.importBackup(backupOf({kParty})).taken, 0);
  EXPECT_TRUE(ledger.get("p1")->del);
}

TEST_F(Backup, UnreadableFilesFailAndKeepWhatCameBeforeTheBadRecord) {
  struct Case {
    std::string file;
    int keptBefore;
  };
  // A file whose top level is not an object, or whose recs is not an array, keeps nothing. A party
  // without a uid, or a bare string as a record, stops the import after the book, and kParty
  // behind it is never read.
  const Case cases[] = {
      {"not json at all", 0},
      {"[1,2]", 0},
      {R"({"recs":{"k":"book"}})", 0},
      {backupOf({kBook, R"({"k":"party","book":"b1"})", kParty}), 1},
      {backupOf({kBook, R"("a text")"}), 1},
  };
  for (const Case& c : cases) {
    // A fresh ledger for each case, so size() counts only what this case took.
    Ledger fresh(clock, scheduler, nullptr);
    fresh.load();
    const ImportResult result = fresh.importBackup(c.file);
    EXPECT_TRUE(result.failed) << c.file;
    EXPECT_EQ(result.taken, c.keptBefore) << c.file;
    EXPECT_EQ(fresh.size(), std::size_t(c.keptBefore)) << c.file;
  }
}

// One odd byte or number must not refuse a whole file: it is mended, and only a record that
// still cannot be read stops the import there.
TEST_F(Backup, OddBytesAndNumbersAreMendedNotRefused) {
  struct Case {
    const char* name;
    std::string file;
    int taken;
    bool failed;
    const char* field;  // the party's name as kept
  };
  // Builds a party with no del field, with the ts text and data given as they are, so odd numbers
  // can be placed in either.
  const auto party = [](const std::string& data, const std::string& ts = "100") {
    return R"({"k":"party","uid":"p1","book":"b1","ts":)" + ts + R"(,"data":)" + data + "}";
  };
  // The Latin-1 byte 0xE9 becomes the UTF-8 replacement character EF BF BD. In the last three
  // cases the ts cannot be read, and even the largest 64-bit integer is refused as a ts, so only
  // the book is taken and kParty after it is not reached.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + backupOf({kBook, kParty}), 2, false, "Ravi"},
      {"Latin-1 byte", backupOf({kBook, party("{\"name\":\"Caf\xE9\"}").c_str()}), 2, false,
       "Caf\xEF\xBF\xBD"},
      {"raw control characters", backupOf({kBook, party("{\"name\":\"Ravi\tK\x01\"}").c_str()}), 2,
       false, "Ravi\tK\x01"},
      // A number beyond every type is kept as its text: it reads as no amount, like any text.
      {"amount beyond range", backupOf({kBook, party(R"({"name":"Ravi","limit":1e400})").c_str()}),
       2, false, "Ravi"},
      {"ts beyond range", backupOf({kBook, party(R"({"name":"Ravi"})", "1e400").c_str(), kParty}),
       1, true, nullptr},
      {"largest ts", backupOf({kBook, party(R"({"name":"Ravi"})", "9223372036854775807").c_str()}),
       1, true, nullptr},
      {"integer beyond range",
       backupOf({kBook, party(R"({"name":"Ravi"})", "99999999999999999999999").c_str()}), 1, true,
       nullptr},
  };
  for (const Case& c : cases) {
    Ledger fresh(clock, scheduler, nullptr);
    fresh.load();
    const ImportResult result = fresh.importBackup(c.file);
    EXPECT_EQ(result.taken, c.taken) << c.name;
    EXPECT_EQ(result.failed, c.failed) << c.name;
    // The book before each party is always taken, so b1 is current in every case.
    EXPECT_EQ(fresh.cur(), "b1") << c.name;
    const Rec* p = fresh.get("p1");
    // Comparing optionals makes a missing party and a wrong name both show up as failures.
    EXPECT_EQ(p ? std::optional(p->s("name")) : std::nullopt,
              c.field ? std::optional<std::string>(c.field) : std::nullopt)
        << c.name;
  }
  Ledger fresh(clock, scheduler, nullptr);
  fresh.load();
  fresh.importBackup(backupOf({kBook, party(R"({"name":"Ravi","limit":1e400})").c_str()}));
  const Rec* kept = fresh.get("p1");
  ASSERT_TRUE(kept);
  // The out-of-range amount keeps its original text, "1e400".
  EXPECT_EQ(kept->s("limit"), "1e400");
}

// A record that carries more than a record may (here a hostile number of field names) cannot
// be read: the import stops there and the store keeps working.
TEST_F(Backup, ARecordBeyondItsLimitsIsUnreadable) {
  // 1500 distinct field names, more than one record may carry.
  std::string names;
  for (int i = 0; i < 1500; ++i)
    names += (i ? ",\"hostile-" : "\"hostile-") + std::to_string(i) + "\":1";
  const std::string hostile =
      R"({"k":"party","uid":"p9","book":"b1","ts":100,"data":{)" + names + "}}";
  const ImportResult result = ledger.importBackup(backupOf({kBook, hostile.c_str(), kParty}));
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.taken, 1);
  EXPECT_FALSE(ledger.get("p9"));
  // The failed import never reached kParty, and a later import still takes it, so the store keeps
  // working.
  EXPECT_EQ(ledger.importBackup(backupOf({kParty})).taken, 1);
}

TEST_F(Backup, AFileWithoutRecordsIsReadAsEmpty) {
  // With no recs key, the file counts as empty rather than failed.
  const ImportResult result = ledger.importBackup(R"({"app":"something else"})");
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.taken, 0);
}

TEST_F(Backup, WritesEveryRecordWithoutDirtyAndOnlyRecords) {
  ledger.importBackup(backupOf({kBook, kPartyNewerDeleted}));
  // The exported time is taken from the clock when the backup is written, in milliseconds.
  clock.set(1710909000123);
  const auto doc = parseJson(ledger.backupJson());
  ASSERT_TRUE(doc && doc->object());
  std::vector<std::string> keys;
  for (const Member& m : *doc->object()) keys.emplace_back(m.key.name());
  // Exactly these three keys, in this order.
  EXPECT_EQ(keys, (std::vector<std::string>{"app", "exported", "recs"}));
  EXPECT_EQ(textOf(*doc->object(), "app"), "vantro-kuvi");
  EXPECT_EQ(textOf(*doc->object(), "exported"), "2024-03-20T10:00:00.123");
  // The deleted record is written with del true, and the dirty flag set by the import is left out.
  EXPECT_EQ(toJson(*doc->object()->find("recs")),
            std::string("[") + kBook + "," + kPartyNewerDeleted + "]");
}

}  // namespace
}  // namespace vk
