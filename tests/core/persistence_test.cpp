/*
 * Covers how the ledger's document reaches storage and comes back. The tests check per-record row
 * writes, loads that count no edits, setting aside rows or a head that cannot be parsed, and
 * moving a document saved as one text into rows. The fixture tests use in-memory storage whose
 * writes, rows, head and asideItems fields expose what the ledger sent. The SqliteStore tests open
 * a real database in a temporary folder, and the last one forks a writer and kills it mid-save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/base/json.h"
#include "core/store/sqlite_store.h"
#include "support/ledger_fixture.h"
#include "support/temp_folder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::LedgerFixture;
using test::ManualClock;
using test::MemoryStorage;
using test::TempFolder;

class Persistence : public LedgerFixture {};

// After a full save and a reopen on the same storage, one update writes one upsert out of the 51
// records and no head.
TEST_F(Persistence, ASingleEditWritesOnlyThatRecord) {
  const std::string book = ledger.addBook("Shop", {}, "INR", "business");
  for (int i = 0; i < 50; ++i) ledger._put("entry", book, {{"amount", "1.00"}});
  ledger._changed();
  ledger.saveNow();
  const auto reopened = reopen();
  storage.writes.clear();
  std::string uid;
  reopened->forEach([&](const Rec& r) { uid = r.uid; });
  reopened->update(uid, {{"amount", "2.00"}});
  reopened->saveNow();
  ASSERT_EQ(storage.writes.size(), 1u);
  EXPECT_EQ(storage.writes[0].upserts.size(), 1u);
  EXPECT_FALSE(storage.writes[0].head);  // the current book and sync state did not change
}

// Through a reload, record order, del and dirty flags and the current book survive. The load
// counts no edits and leaves nothing to save.
TEST_F(Persistence, LoadingIsNoEditAndKeepsOrderFlagsAndState) {
  const std::string b = ledger.addBook("Shop", {}, "INR", "business");
  const std::string p = ledger._put("party", b, {{"name", "A"}}).uid;
  ledger._put("entry", b, {{"party", p}});
  // The party is deleted together with its entry, and both remain as deleted records in the order
  // they were made.
  ledger.deleteRecord(p);
  ledger.getMutable(b)->dirty = false;
  const auto next = reopen();
  std::vector<std::string> order;
  next->forEach([&](const Rec& r) { order.push_back(r.k); });
  EXPECT_EQ(order, (std::vector<std::string>{"book", "party", "entry"}));
  EXPECT_TRUE(next->ready());
  EXPECT_EQ(next->edits(), 0);
  EXPECT_FALSE(next->get(b)->dirty);
  EXPECT_TRUE(next->get(p)->del);
  EXPECT_EQ(next->cur(), b);
  const std::size_t writes = storage.writes.size();
  next->saveNow();
  EXPECT_EQ(storage.writes.size(), writes);  // nothing to write after a plain load
}

TEST_F(Persistence, UnreadableRecordsAreSetAsideAndTheRestLoads) {
  const std::string b = ledger.addBook("Shop", {}, "INR", "business");
  ledger._put("party", b, {{"name", "kept"}});
  ledger._changed();
  ledger.saveNow();
  // Row 999 holds truncated JSON and row 1000 has no uid. Both are set aside and removed from
  // rows, leaving the book and one party.
  storage.rows[999] = "{\"k\":\"party\",\"uid\":";  // cut short by a bad disk
  storage.rows[1000] = R"({"k":"party"})";
  const auto next = reopen();
  EXPECT_EQ(next->size(), 2u);
  EXPECT_EQ(storage.asideItems.size(), 2u);
  EXPECT_FALSE(storage.rows.count(999));
  // The next save must not bring them back or write over the copies.
  next->update(b, {{"name", "Shop 2"}});
  next->saveNow();
  EXPECT_EQ(storage.asideItems.size(), 2u);
  // Each set-aside item is labelled with its kind and a colon, followed by the raw text.
  EXPECT_EQ(storage.asideItems[0], "record:{\"k\":\"party\",\"uid\":");
}

// A head that does not parse is set aside as a document item. The records still load from their
// rows.
TEST_F(Persistence, AnUnreadableHeadIsSetAsideNotWrittenOver) {
  ledger.addBook("Shop", {}, "INR", "business");
  ledger.saveNow();
  storage.head = "{\"v\":1,\"cur\":";
  const auto next = reopen();
  EXPECT_EQ(next->books().size(), 1u);  // the records are still there
  ASSERT_EQ(storage.asideItems.size(), 1u);
  EXPECT_EQ(storage.asideItems[0], "document:{\"v\":1,\"cur\":");
  // With the copy set aside, the next save writes a fresh, parseable head.
  next->saveNow();
  EXPECT_TRUE(parseJson(*storage.head));  // written anew once its copy is safe
}

// The head carries a recs array from a whole-document save. One record has no uid, and p1 appears
// twice. Links repeat one value, and a dirty flag is true on the book.
TEST_F(Persistence, ADocumentWrittenWholeAsOneTextIsReadAndMovedToRows) {
  storage.head =
      R"({"v":1,"recs":[)"
      R"({"k":"book","uid":"b1","book":"b1","ts":1,"del":false,"data":{"name":"Old"},"dirty":true},)"
      R"({"k":"party","book":"b1"},)"
      R"({"k":"party","uid":"p1","book":"b1","ts":1,"del":false,"data":{},"dirty":false},)"
      R"({"k":"party","uid":"p1","book":"b1","ts":2,"del":false,"data":{"name":"later"},"dirty":false}],)"
      R"("cur":"b1","cursor":42,"last":"2024-03-01T10:00:00.000","links":["b1:business","b1:business"],)"
      R"("business":{"p1":{"due":5}},"owner":"asha","shared":{}})";
  const auto next = reopen();
  EXPECT_EQ(next->size(), 2u);
  // Of the two p1 copies, the later one in the list is the one loaded.
  EXPECT_EQ(next->get("p1")->s("name"), "later");
  EXPECT_EQ(next->cursor(), 42);
  EXPECT_EQ(next->last(), "2024-03-01T10:00:00.000");
  // Repeated links are reduced to one.
  EXPECT_EQ(next->links(), std::vector<std::string>{"b1:business"});
  EXPECT_EQ(next->owner(), "asha");
  EXPECT_TRUE(next->get("b1")->dirty);
  EXPECT_EQ(storage.asideItems.size(), 1u);  // the whole text, for the record it could not read
  // Saving moves the records into rows and writes a head without recs.
  next->saveNow();
  EXPECT_EQ(storage.rows.size(), 2u);
  EXPECT_EQ(storage.head->find("\"recs\""), std::string::npos);
}

// Text values of six million bytes survive. integer() on a text key gives nothing, and a removed
// key reads as absent. The inner block closes the first store before the second opens the same
// folder.
TEST(SqliteStore, KeepsPreferencesOfAnyLengthAcrossRestarts) {
  TempFolder folder;
  const std::string big(6'000'000, 'x');
  {
    auto store = SqliteStore::open(folder.str());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setText("app_lang", "hi"));
    EXPECT_TRUE(store->setText("big", big));
    EXPECT_TRUE(store->setInteger("n", -5));
    EXPECT_TRUE(store->setText("gone", "1"));
    EXPECT_TRUE(store->remove("gone"));
  }
  auto store = SqliteStore::open(folder.str());
  EXPECT_EQ(store->text("app_lang"), "hi");
  EXPECT_EQ(store->text("big"), big);
  EXPECT_EQ(store->integer("n"), -5);
  EXPECT_EQ(store->integer("app_lang"), std::nullopt);
  EXPECT_EQ(store->text("gone"), std::nullopt);
}

// Advancing the scheduler 400 ms fires the debounced save, and flush commits it. The backup JSON
// after reopening must match the one taken before.
TEST(SqliteStore, TheDocumentSurvivesARestart) {
  TempFolder folder;
  ManualClock clock;
  ManualScheduler scheduler;
  std::string backup;
  {
    auto store = SqliteStore::open(folder.str());
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    const std::string b = ledger.addBook("Shop", {}, "INR", "business");
    ledger._put("party", b, {{"name", "Ravi"}, {"gst", 18.0}});
    ledger._changed();
    scheduler.advance(400);
    store->flush();
    backup = ledger.backupJson();
  }
  auto store = SqliteStore::open(folder.str());
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  EXPECT_EQ(ledger.backupJson(), backup);
}

// A file of 8192 junk bytes at the database path is renamed with ".damaged-" in its name, keeping
// its size. A new, empty database is opened in its place.
TEST(SqliteStore, AFileThatIsNoDatabaseIsMovedAsideNotWrittenOver) {
  TempFolder folder;
  const std::string path = folder.str() + "/" + SqliteStore::kFileName;
  {
    std::ofstream junk(path);
    junk << std::string(8192, 'j');
  }
  auto store = SqliteStore::open(folder.str());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->text("vantro_db_v1"), std::nullopt);
  int asideFiles = 0;
  // Exactly one damaged file may exist. Files with the WAL or SHM extension are not size-checked.
  for (const auto& entry : fs::directory_iterator(folder.str()))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      ++asideFiles;
      if (entry.path().extension() != ".sqlite-wal" && entry.path().extension() != ".sqlite-shm") {
        EXPECT_EQ(fs::file_size(entry.path()), 8192u);
      }
    }
  EXPECT_EQ(asideFiles, 1);
}

// Row 2 does not parse. Reading the document yields the other two records and sets the bad row
// aside once as a record item with its raw text.
TEST(SqliteStore, SetsAsideRowsItCannotRead) {
  TempFolder folder;
  auto store = SqliteStore::open(folder.str());
  DocumentChanges changes;
  changes.upserts.push_back(
      {1, "b1", R"({"k":"book","uid":"b1","book":"b1","ts":1,"data":{"name":"A"}})"});
  changes.upserts.push_back({2, "?", R"({"k":"party","uid":)"});
  changes.upserts.push_back({3, "p1", R"({"k":"party","uid":"p1","book":"b1","ts":1})"});
  store->write(std::move(changes));
  store->flush();
  EXPECT_EQ(readStoredDocument(*store).recs.size(), 2u);
  EXPECT_EQ(
      store->setAsideItems(),
      (std::vector<std::pair<std::string, std::string>>{{"record", R"({"k":"party","uid":)"}}));
  EXPECT_EQ(readStoredDocument(*store).recs.size(), 2u);
  EXPECT_EQ(store->setAsideItems().size(), 1u);  // set aside once, not at every start
}

// A writer killed in the middle of its saves leaves the last complete save behind.
TEST(SqliteStore, AKilledWriterLeavesACompleteSave) {
  TempFolder folder;
  constexpr int kRecords = 200;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteStore::open(folder.str());
    test::ManualClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    const std::string b = ledger.addBook("Shop", {}, "INR", "business");
    std::vector<std::string> uids;
    for (int i = 0; i < kRecords; ++i) uids.push_back(ledger._put("entry", b, {{"gen", 0}}).uid);
    for (std::int64_t gen = 1;; ++gen) {
      for (const std::string& uid : uids) {
        Rec& rec = *ledger.getMutable(uid);
        rec.data.set("gen", gen);
        ledger._touch(rec);
      }
      ledger.saveNow();
      if (gen % 8 == 0) store->flush();
    }
  }
  // The child must finish at least one flush within this time, which the check that gen is not 0
  // depends on.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = SqliteStore::open(folder.str());
  ASSERT_TRUE(store);
  ManualClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  // The book plus 200 entries must all be present after the kill.
  ASSERT_EQ(ledger.size(), std::size_t(kRecords) + 1);
  std::set<std::string> generations;
  ledger.forEach([&](const Rec& r) {
    if (r.k == "entry") generations.insert(r.s("gen"));
  });
  // A single gen value across all entries means no save was applied in part.
  EXPECT_EQ(generations.size(), 1u);
  EXPECT_NE(*generations.begin(), "0");
  EXPECT_TRUE(store->setAsideItems().empty());
}

}  // namespace
}  // namespace vk
