// A damaged store file: every row SQLite can still read is recovered, the user is told, and the
// file as it was found is kept once, not at every start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "core/base/files.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"
#include "core/store/stored_document.h"
#include "support/manual_clock.h"
#include "support/store_damage.h"
#include "support/temp_folder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ManualClock;
using test::middleRecordPage;
using test::overwritePage;
using test::StorePage;
using test::TempFolder;

constexpr int kEntries = 3000;

// A shop of one book and its entries, saved and closed.
void makeShop(const std::string& folder) {
  auto store = SqliteStore::open(folder);
  ASSERT_TRUE(store);
  ManualClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  const std::string book = ledger.addBook("Asha Stores", {}, "INR", "business");
  for (int i = 0; i < kEntries; ++i)
    ledger._put("entry", book, {{"amount", std::to_string(i) + ".00"}, {"note", "milk and rice"}});
  ledger._changed();
  ledger.saveNow();
  ASSERT_TRUE(store->flush().saved());
}

int keptCopies(const std::string& folder) {
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      ++copies;
  }
  return copies;
}

StoredDocument load(const std::string& folder, StoreAccess access = StoreAccess::Write) {
  StoreOptions options;
  options.access = access;
  auto store = SqliteStore::open(folder, options, nullptr);
  EXPECT_TRUE(store);
  return store ? readStoredDocument(*store) : StoredDocument{};
}

TEST(DamagedStore, RecoversEveryReadableRowAndKeepsOneCopyOfTheDamagedFile) {
  TempFolder folder;
  makeShop(folder.str());
  const std::string file = folder.file(SqliteStore::kFileName);
  const StorePage page = middleRecordPage(file);
  ASSERT_GT(page.rows, 0);
  overwritePage(file, page.number);

  const StoredDocument first = load(folder.str());
  // Everything but the rows of the damaged page, those after it included.
  EXPECT_EQ(first.recs.size(), std::size_t(1 + kEntries - page.rows));
  ASSERT_TRUE(first.damage);
  EXPECT_EQ(first.damage->recordsRead, first.recs.size());
  EXPECT_TRUE(first.damage->rebuilt);
  EXPECT_TRUE(fs::exists(first.damage->keptAt));
  EXPECT_EQ(first.recs.back()->s("amount"), std::to_string(kEntries - 1) + ".00");

  // The store goes on in a sound file: later starts read it whole and copy nothing more.
  for (int start = 0; start < 3; ++start) {
    const StoredDocument later = load(folder.str());
    EXPECT_FALSE(later.damage);
    EXPECT_EQ(later.recs.size(), first.recs.size());
  }
  EXPECT_EQ(keptCopies(folder.str()), 1);
}

TEST(DamagedStore, AFileCutShortKeepsWhatCanBeRead) {
  TempFolder folder;
  makeShop(folder.str());
  const std::string file = folder.file(SqliteStore::kFileName);
  fs::resize_file(file, fs::file_size(file) * 3 / 5);

  const StoredDocument first = load(folder.str());
  ASSERT_TRUE(first.damage);
  EXPECT_GT(first.recs.size(), std::size_t(kEntries / 3));
  EXPECT_LT(first.recs.size(), std::size_t(kEntries + 1));
  // The rebuilt store takes new saves.
  {
    auto store = SqliteStore::open(folder.str());
    ManualClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    ledger.addBook("Ravi Loans", {}, "INR", "personal");
    ledger.saveNow();
    EXPECT_TRUE(store->flush().saved());
  }
  EXPECT_EQ(load(folder.str()).recs.size(), first.recs.size() + 1);
  EXPECT_EQ(keptCopies(folder.str()), 1);
}

// A program that only reads recovers the same rows in memory and leaves the file as it is.
TEST(DamagedStore, AReaderRecoversTheSameRowsAndChangesNothing) {
  TempFolder folder;
  makeShop(folder.str());
  const std::string file = folder.file(SqliteStore::kFileName);
  const StorePage page = middleRecordPage(file);
  overwritePage(file, page.number);
  const auto damagedBytes = readFile(file);

  const StoredDocument read = load(folder.str(), StoreAccess::ReadOnly);
  EXPECT_EQ(read.recs.size(), std::size_t(1 + kEntries - page.rows));
  ASSERT_TRUE(read.damage);
  EXPECT_FALSE(read.damage->rebuilt);
  EXPECT_EQ(read.damage->keptAt, file);
  EXPECT_EQ(readFile(file), damagedBytes);
  EXPECT_EQ(keptCopies(folder.str()), 0);
}

}  // namespace
}  // namespace vk
