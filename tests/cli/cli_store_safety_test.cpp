// The khata through vantro-cli when other programs use it too, when the disk refuses the save,
// and when the file is damaged: no run reports work that did not reach the disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "core/base/files.h"
#include "core/store/sqlite_store.h"
#include "support/cli_runner.h"
#include "support/lock_holder.h"
#include "support/store_damage.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::CliRunner;
using test::LockHolder;

// Each run is checked against these exact stderr texts. One is for a khata held by the
// application, the other for one held by another CLI command.
constexpr const char* kInUseByApp =
    "The khata is open in another window of Vantro Kuvi; close it and try again\n";
constexpr const char* kInUseByCommand =
    "The khata is being changed by another vantro-cli command; try again when it has finished\n";

// A backup of a book and `entries` entries, their uids starting with `tag`.
std::string backupOf(const std::string& tag, int entries) {
  // The book's uid is tag+"book" and the entries are tag+0 upwards, so a backup of n entries holds
  // n + 1 records. Three entries give "taken 4".
  const std::string book = tag + "book";
  std::string text = R"({"app":"vantro-kuvi","exported":"2024-03-01T09:00:00.000","recs":[)";
  text += R"({"k":"book","uid":")" + book + R"(","book":")" + book +
          R"(","ts":5,"del":false,"data":{"name":")" + tag +
          R"( Stores","kind":"business","currency":"INR"}})";
  for (int i = 0; i < entries; ++i)
    text +=
        R"(,{"k":"entry","uid":")" + tag + std::to_string(i) + R"(","book":")" + book +
        R"(","ts":7,"del":false,"data":{"type":"gave","amount":"12.50","note":"rice and dal"}})";
  return text + "]}";
}

// The uids of the records in the khata, as a backup of it lists them.
std::set<std::string> storedUids(const CliRunner& cli) {
  // The uids are read back through the CLI's own backup command, not by opening the file.
  const std::string backup = cli.run({"backup"}).out;
  std::set<std::string> uids;
  // Each match of "uid":" is followed by its value. The marker is 7 characters long, so the value
  // starts at at + 7 and runs to the next quote.
  for (std::size_t at = backup.find("\"uid\":\""); at != std::string::npos;
       at = backup.find("\"uid\":\"", at + 1)) {
    const std::size_t from = at + 7;
    uids.insert(backup.substr(from, backup.find('"', from) - from));
  }
  return uids;
}

std::string storeFile(const CliRunner& cli) {
  return (fs::path(cli.data()) / SqliteStore::kFileName).string();
}

TEST(CliStoreSafety, AWritingCommandIsTurnedAwayWhileTheApplicationHoldsTheKhata) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("first.json"), backupOf("a", 3));
  writeFileAtomically(cli.file("second.json"), backupOf("b", 3));
  ASSERT_EQ(cli.run({"import-backup", cli.file("first.json")}).status, 0);
  // A byte-for-byte copy of the store file, later compared to prove the refused import wrote
  // nothing.
  const auto before = readFile(storeFile(cli));
  const std::string books = cli.run({"books"}).out;

  // LockHolder takes the khata as the application would, and the test needs held() to be true
  // before going on.
  LockHolder app(cli.data(), StoreUser::App);
  ASSERT_TRUE(app.held());
  const auto refused = cli.run({"import-backup", cli.file("second.json")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, kInUseByApp);
  // Reading goes on beside the application, and the khata is as it was.
  const auto listed = cli.run({"books"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, books);
  // The file bytes after the refused write and the read must equal the snapshot.
  EXPECT_EQ(readFile(storeFile(cli)), before);

  app.release();
  // Once the lock is released, the same import goes through: a book and 3 entries.
  EXPECT_EQ(cli.run({"import-backup", cli.file("second.json")}).out, "taken 4\n");
}

TEST(CliStoreSafety, TwoImportsStartedTogetherLoseNothing) {
  CliRunner cli(VANTRO_CLI);
  // 4000 entries make each import long enough for the two runs to overlap.
  constexpr int kEntries = 4000;
  writeFileAtomically(cli.file("a.json"), backupOf("a", kEntries));
  writeFileAtomically(cli.file("b.json"), backupOf("b", kEntries));
  const auto runs = cli.runTogether(
      {{"import-backup", cli.file("a.json")}, {"import-backup", cli.file("b.json")}});
  const auto stored = storedUids(cli);
  int done = 0;
  // Each run either reported success and left both its book and its last entry stored, or was
  // refused in full with kInUseByCommand and left no book.
  for (const std::string tag : {"a", "b"}) {
    const auto& run = runs[tag == "a" ? 0 : 1];
    if (run.status == 0) {
      ++done;
      EXPECT_EQ(run.out, "taken " + std::to_string(kEntries + 1) + "\n");
      EXPECT_TRUE(stored.count(tag + "book") && stored.count(tag + std::to_string(kEntries - 1)))
          << "the records of " << tag << " were reported taken but are not in the khata";
    } else {
      // Turned away whole: nothing of it in the khata, and a clear word why.
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, kInUseByCommand);
      EXPECT_FALSE(stored.count(tag + "book"));
    }
  }
  // At least one of the two imports must get through.
  EXPECT_GE(done, 1);
}

TEST(CliStoreSafety, ASaveThatDoesNotReachTheDiskFailsTheCommand) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("small.json"), backupOf("a", 2));
  writeFileAtomically(cli.file("big.json"), backupOf("b", 3000));
  ASSERT_EQ(cli.run({"import-backup", cli.file("small.json")}).status, 0);
  const auto before = storedUids(cli);

  // The disk fills up: a file size limit of 64 KiB stands in for it.
  const auto full = cli.run({"import-backup", cli.file("big.json")}, "ulimit -f 128; ");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, "");  // no "taken": nothing was taken into the khata on disk
  EXPECT_EQ(full.err, "Could not save the khata: the disk is full\n");
  // The earlier records are exactly as they were.
  EXPECT_EQ(storedUids(cli), before);

  // Another program keeps the file locked past the time-out.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile(cli).c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock on a separate connection and holds it for the whole
  // run. The rollback releases it afterwards.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto locked = cli.run({"import-backup", cli.file("big.json")});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.out, "");
  EXPECT_EQ(locked.err, "Could not save the khata: another program kept the khata file locked\n");
  EXPECT_EQ(storedUids(cli), before);

  // With no limit and no lock the same file imports fully: 3000 entries plus the book make 3001.
  EXPECT_EQ(cli.run({"import-backup", cli.file("big.json")}).out, "taken 3001\n");
}

TEST(CliStoreSafety, ADamagedKhataIsReadAsFarAsItCanBeAndRebuiltOnce) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("shop.json"), backupOf("a", 3000));
  writeFileAtomically(cli.file("more.json"), backupOf("b", 1));
  ASSERT_EQ(cli.run({"import-backup", cli.file("shop.json")}).status, 0);
  // A page holding records is overwritten, so page.rows records become unreadable and readable is
  // 3001 minus that count.
  const auto page = test::middleRecordPage(storeFile(cli));
  ASSERT_GT(page.rows, 0);
  test::overwritePage(storeFile(cli), page.number);
  const std::string readable = std::to_string(3001 - page.rows);

  // A reading command reads around the damage and leaves the file to the next writer.
  const auto listed = cli.run({"books"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.err, "warning: The khata file " + storeFile(cli) + " is damaged. " + readable +
                            " records could be read; it is repaired the next time "
                            "the khata is opened for changes\n");

  const auto imported = cli.run({"import-backup", cli.file("more.json")});
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.out, "taken 2\n");
  // rfind from position 0 checks that the text starts with this prefix, because the name of the
  // kept copy continues past ".damaged-".
  EXPECT_EQ(imported.err.rfind("warning: The khata file was damaged. " + readable +
                                   " records were recovered; the damaged file is kept at " +
                                   storeFile(cli) + ".damaged-",
                               0),
            0u)
      << imported.err;
  // A second write prints nothing, showing that the repair ran once only.
  EXPECT_EQ(cli.run({"import-backup", cli.file("more.json")}).err, "");
  // The total is the recovered records plus the book and one entry from more.json.
  EXPECT_EQ(storedUids(cli).size(), std::size_t(3001 - page.rows + 2));
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(cli.data())) {
    const std::string name = entry.path().filename().string();
    // SQLite's -wal and -shm side files of a kept copy are not counted, so only the copies
    // themselves are.
    if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      ++copies;
  }
  EXPECT_EQ(copies, 1);
}

TEST(CliStoreSafety, TheKhataIsTheOwnersAloneWhateverTheUmask) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("shop.json"), backupOf("a", 20));
  // Under umask 000 the created files would be open to everyone unless the CLI sets their modes
  // itself.
  ASSERT_EQ(cli.run({"import-backup", cli.file("shop.json")}, "umask 000; ").status, 0);
  ASSERT_EQ(cli.run({"backup", "--out", cli.file("copy.json")}, "umask 000; ").status, 0);
  const auto modeOf = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Only the permission bits are compared.
    return st.st_mode & 0777;
  };
  EXPECT_EQ(modeOf(cli.data()), 0700u);
  EXPECT_EQ(modeOf(cli.file("copy.json")), 0600u);
  for (const auto& entry : fs::directory_iterator(cli.data()))
    EXPECT_EQ(modeOf(entry.path().string()), 0600u) << entry.path();
}

TEST(CliStoreSafety, ReadingANewFolderCreatesNoStore) {
  CliRunner cli(VANTRO_CLI);
  const auto listed = cli.run({"books"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // A folder with no khata lists only the header row.
  EXPECT_EQ(listed.out, "uid\tname\tkind\tcurrency\trole\tcurrent\n");
  EXPECT_TRUE(fs::is_directory(cli.data()));
  // The folder exists, but a read created no store file.
  EXPECT_FALSE(fs::exists(storeFile(cli)));
}

}  // namespace
}  // namespace vk
