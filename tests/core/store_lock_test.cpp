// One writing program per store: the write lock between processes, reading beside the writer
// without writing anything, and rows that never take another record's place.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/base/files.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "core/store/stored_document.h"
#include "support/lock_holder.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::LockHolder;
using test::ManualClock;
using test::TempFolder;

// waitMs is how long the open may wait for the write lock; the tests show it is used against a
// command holder but not against an application holder.
StoreOptions asCommand(int waitMs = 0) {
  StoreOptions options;
  options.user = StoreUser::Command;
  options.waitForCommandMs = waitMs;
  return options;
}

// Read-only access, used to read a store while another program holds the write lock.
StoreOptions reading() {
  StoreOptions options;
  options.access = StoreAccess::ReadOnly;
  return options;
}

// Names of the books a store holds, as the next start would read them.
std::vector<std::string> bookNames(SqliteStore& store) {
  std::vector<std::string> names;
  for (const auto& rec : readStoredDocument(store).recs)
    if (rec->k == "book" && !rec->del) names.push_back(rec->s("name"));
  // Sorted so that the comparison does not depend on the order of the records in the store.
  std::sort(names.begin(), names.end());
  return names;
}

// Writes one book into the store of a folder and flushes it before the store closes at the end of
// the function, so later opens find the book.
void seedBook(const std::string& folder, const std::string& name) {
  auto store = SqliteStore::open(folder);
  ASSERT_TRUE(store);
  ManualClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  ledger.addBook(name, {}, "INR", "business");
  ledger.saveNow();
  ASSERT_TRUE(store->flush().saved());
}

// For each kind of holder, a command's open fails while the lock is held, and problem reports
// inUse and the holder's kind; after the release, the same open succeeds.
TEST(WriteLock, AWriterIsTurnedAwayWhileAnotherProgramWritesAndSaysWhichOne) {
  for (const StoreUser holder : {StoreUser::App, StoreUser::Command}) {
    TempFolder folder;
    LockHolder other(folder.str(), holder);
    ASSERT_TRUE(other.held());
    OpenProblem problem;
    EXPECT_FALSE(SqliteStore::open(folder.str(), asCommand(), &problem));
    EXPECT_TRUE(problem.inUse);
    EXPECT_EQ(problem.holder, holder);
    other.release();
    EXPECT_TRUE(SqliteStore::open(folder.str(), asCommand(), &problem));
  }
}

TEST(WriteLock, ACommandIsWaitedForAnApplicationIsNot) {
  TempFolder folder;
  {
    LockHolder app(folder.str(), StoreUser::App);
    OpenProblem problem;
    // Against an application holder, even a 60-second wait ends in failure.
    EXPECT_FALSE(SqliteStore::open(folder.str(), asCommand(60'000), &problem));
    EXPECT_TRUE(problem.inUse);
  }
  LockHolder command(folder.str(), StoreUser::Command);
  ASSERT_TRUE(command.held());
  // The other thread releases the command's lock after 300 ms, which is within the 60-second wait,
  // so the open below should succeed.
  std::thread finish([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    command.release();
  });
  OpenProblem problem;
  auto store = SqliteStore::open(folder.str(), asCommand(60'000), &problem);
  // Joined after the open returns and before command goes out of scope, since the thread uses it.
  finish.join();
  EXPECT_TRUE(store) << problem.detail;
}

TEST(ReadOnlyStore, ReadsTheLastSavedStateBesideTheWriterAndChangesNothing) {
  TempFolder folder;
  seedBook(folder.str(), "Asha Stores");
  const std::string file = folder.file(SqliteStore::kFileName);
  // The file's bytes are kept from before, to compare once the read-only store is closed.
  const auto before = readFile(file);
  LockHolder app(folder.str(), StoreUser::App);
  ASSERT_TRUE(app.held());

  auto store = SqliteStore::open(folder.str(), reading(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_EQ(bookNames(*store), std::vector<std::string>{"Asha Stores"});
  // Preferences cannot be set through a read-only store.
  EXPECT_FALSE(store->setText("app_lang", "hi"));
  // A change handed to it is refused, not lost in silence.
  DocumentChanges changes;
  changes.head = "{}";
  store->write(std::move(changes));
  EXPECT_EQ(store->flush().problem, SaveProblem::ReadOnly);
  // The store is closed before the file is compared, so anything written on closing would show.
  store.reset();
  EXPECT_EQ(readFile(file), before);
}

// A read-only open of a folder with no store succeeds and reads no records and no preferences. The
// folder exists afterwards, but no store file is made in it.
TEST(ReadOnlyStore, AFolderWithoutAStoreReadsAsEmptyAndGetsNoFile) {
  TempFolder parent;
  const std::string folder = parent.file("new");
  auto store = SqliteStore::open(folder, reading(), nullptr);
  ASSERT_TRUE(store);
  EXPECT_TRUE(readStoredDocument(*store).recs.empty());
  EXPECT_EQ(store->text("app_lang"), std::nullopt);
  store.reset();
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(fs::path(folder) / SqliteStore::kFileName));
}

// Two stores that numbered their new records from the same start: the second save must not
// take the first one's rows.
TEST(StoreRows, ASaveNeverWritesOverTheRowOfAnotherRecord) {
  TempFolder folder;
  auto store = SqliteStore::open(folder.str());
  ASSERT_TRUE(store);
  ManualClock clock;
  ManualScheduler scheduler;
  Ledger first(clock, scheduler, store.get());
  Ledger second(clock, scheduler, store.get());
  first.load();
  second.load();
  const std::string asha = first.addBook("Asha Stores", {}, "INR", "business");
  first.saveNow();
  ASSERT_TRUE(store->flush().saved());
  const std::string ravi = second.addBook("Ravi Loans", {}, "INR", "personal");
  second.saveNow();
  ASSERT_TRUE(store->flush().saved());
  // Both keep saving their own record, wherever its row ended up.
  first.update(asha, {{"name", "Asha General Stores"}});
  second.update(ravi, {{"name", "Ravi Family Loans"}});
  first.saveNow();
  second.saveNow();
  ASSERT_TRUE(store->flush().saved());
  EXPECT_EQ(bookNames(*store),
            (std::vector<std::string>{"Asha General Stores", "Ravi Family Loans"}));
}

// A store written before rows knew their record: two rows of one record (an older save's
// leftover) and a row that is no JSON.
TEST(StoreRows, AnOlderStoreLearnsWhichRecordEachRowHolds) {
  TempFolder folder;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file(SqliteStore::kFileName).c_str(), &db), SQLITE_OK);
    // Builds the older layout directly with SQLite: a records table of seq and JSON only. Rows 1
    // and 3 hold the same uid b1 with ts 1 and ts 2, and row 2 is cut-off JSON.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                           "CREATE TABLE records(seq INTEGER PRIMARY KEY, json TEXT NOT NULL);"
                           "INSERT INTO records VALUES(1, '{\"k\":\"book\",\"uid\":\"b1\","
                           "\"book\":\"b1\",\"ts\":1,\"data\":{\"name\":\"Old\"}}');"
                           "INSERT INTO records VALUES(2, '{\"k\":\"party\",');"
                           "INSERT INTO records VALUES(3, '{\"k\":\"book\",\"uid\":\"b1\","
                           "\"book\":\"b1\",\"ts\":2,\"data\":{\"name\":\"Newer\"}}');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    auto store = SqliteStore::open(folder.str());
    ASSERT_TRUE(store);
    ManualClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    // Of the two copies of b1, the one with the later ts is loaded, and the broken row does not
    // stop the load.
    EXPECT_EQ(ledger.get("b1")->s("name"), "Newer");
    ledger.addBook("Second", {}, "INR", "business");
    ledger.update("b1", {{"name", "Newest"}});
    ledger.saveNow();
    ASSERT_TRUE(store->flush().saved());
  }
  // Reopened after the first store closed at the end of its block, so the check reads what was
  // saved.
  auto store = SqliteStore::open(folder.str());
  EXPECT_EQ(bookNames(*store), (std::vector<std::string>{"Newest", "Second"}));
  EXPECT_EQ(readStoredDocument(*store).recs.size(), 2u);  // the extra copy went with the save
}

}  // namespace
}  // namespace vk
