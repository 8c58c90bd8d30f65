// A save that does not reach the disk is never taken for done: the store says why, keeps the
// changes, tries again, and writes them once the disk takes them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/store/sqlite_store.h"
#include "core/store/stored_document.h"
#include "support/ledger_fixture.h"
#include "support/temp_folder.h"

namespace vk {
namespace {

using test::LedgerFixture;
using test::ManualClock;
using test::TempFolder;

class SaveFailure : public LedgerFixture {
 protected:
  SaveFailure() {
    ledger.saveObservers().subscribe([this] { reported.push_back(ledger.saveProblem()); });
  }
  std::vector<SaveProblem> reported;
};

TEST_F(SaveFailure, IsReportedOnceKeptTriedAgainAndWrittenWhenTheDiskTakesIt) {
  storage.failing = SaveProblem::DiskFull;
  const std::string book = ledger.addBook("Asha Stores", {}, "INR", "business");
  scheduler.advance(400);
  EXPECT_EQ(ledger.saveProblem(), SaveProblem::DiskFull);
  EXPECT_TRUE(storage.rows.empty());

  // Later edits are kept too; the notice stays as it is while the disk stays full.
  ledger.update(book, {{"phone", "98450 12345"}});
  scheduler.advance(400 + 20'000);
  EXPECT_GE(storage.retries, 3);
  EXPECT_EQ(reported, std::vector<SaveProblem>{SaveProblem::DiskFull});
  EXPECT_TRUE(storage.rows.empty());
  // One attempt per interval, however many saves failed meanwhile.
  const int before = storage.retries;
  for (const char* note : {"a", "b", "c"}) {
    ledger.update(book, {{"note", note}});
    scheduler.advance(400);
  }
  scheduler.advance(5000);
  EXPECT_EQ(storage.retries, before + 1);

  storage.failing = SaveProblem::None;
  scheduler.advance(5000);
  EXPECT_EQ(ledger.saveProblem(), SaveProblem::None);
  EXPECT_EQ(reported, (std::vector<SaveProblem>{SaveProblem::DiskFull, SaveProblem::None}));
  const auto next = reopen();
  EXPECT_EQ(next->get(book)->s("phone"), "98450 12345");
  // Once written, nothing is tried again.
  const int retries = storage.retries;
  scheduler.advance(60'000);
  EXPECT_EQ(storage.retries, retries);
}

// A database that another program keeps locked past the time-out.
TEST(SqliteSaveFailure, ALockedFileFailsTheSaveUntilTheLockGoes) {
  TempFolder folder;
  StoreOptions options;
  options.busyTimeoutMs = 50;
  auto store = SqliteStore::open(folder.str(), options, nullptr);
  ASSERT_TRUE(store);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(folder.file(SqliteStore::kFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ManualClock clock;
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();
  const std::string book = ledger.addBook("Asha Stores", {}, "INR", "business");
  ledger.saveNow();
  EXPECT_EQ(store->flush().problem, SaveProblem::Locked);
  scheduler.advance(250);
  EXPECT_EQ(ledger.saveProblem(), SaveProblem::Locked);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  scheduler.advance(5000);
  EXPECT_TRUE(store->flush().saved());
  scheduler.advance(250);
  EXPECT_EQ(ledger.saveProblem(), SaveProblem::None);
  EXPECT_EQ(readStoredDocument(*store).recs.size(), 1u);
}

// The disk fills up (a file size limit stands in for it, in a child process of its own): the save
// fails as "disk full", and goes through once there is room again.
TEST(SqliteSaveFailure, AFullDiskFailsTheSaveAndKeepsTheChanges) {
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = SqliteStore::open(folder.str());
    ManualClock clock;
    ManualScheduler scheduler;
    Ledger ledger(clock, scheduler, store.get());
    ledger.load();
    const std::string book = ledger.addBook("Asha Stores", {}, "INR", "business");
    for (int i = 0; i < 2000; ++i)
      ledger._put("entry", book, {{"amount", "125.50"}, {"note", std::string(200, 'n')}});
    ledger._changed();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    ledger.saveNow();
    const bool fullReported = store->flush().problem == SaveProblem::DiskFull;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store->retry();
    const bool savedLater = store->flush().saved();
    const bool allThere = readStoredDocument(*store).recs.size() == 2001;
    ::_exit(fullReported ? (savedLater && allThere ? 0 : 2) : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was killed, not told";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not reported as a full disk; 2: not saved afterwards";
}

}  // namespace
}  // namespace vk
