/*
 * Runs the command-line program through CliRunner and checks what each run prints on standard
 * output, what it prints on standard error, and its exit status. Files named with cli.file(...)
 * are what import-backup reads and what backup writes. The store keeps its state from one run to
 * the next within a test, so a test must import before it can check books or backup. Failures of
 * the work exit with 1, and misuse of the arguments exits with 2.
 */
#include <gtest/gtest.h>

#include "core/base/files.h"
#include "support/cli_runner.h"

namespace vk {
namespace {

using test::CliRunner;

// Two books and one deleted party, written in a varied shape: escaped quotes, a non-ASCII symbol,
// a null, amounts as text next to plain numbers, and a nested array. The round-trip test expects
// backup to write this recs part back unchanged and in this order, so any edit here must stay in
// the exact form the program writes.
constexpr const char* kBackup =
    R"({"app":"vantro-kuvi","exported":"2024-03-01T09:00:00.000","recs":[)"
    R"({"k":"book","uid":"b2","book":"b2","ts":5,"del":false,"data":{"name":"Zed","kind":"personal","currency":"KWD"}},)"
    R"({"k":"book","uid":"b1","book":"b1","ts":5,"del":false,"data":{"name":"Asha Stores","kind":"business","currency":"INR","symbol":"₹","biz":{"gstin":"29AAAAA0000A1Z5"},"created":"2024-01-01"}},)"
    R"({"k":"party","uid":"p1","book":"b1","ts":7,"del":true,"data":{"name":"Ravi \"R\"","limit":"500.00","gst":18.0,"n":3,"x":null,"lines":[{"qty":"1.5"}]}}]})";

// Keeps everything from the "recs" key on, so the header and its export time drop out of the
// comparison. A text without the key gives "", which never matches a real backup.
std::string recsOf(const std::string& backup) {
  const auto at = backup.find("\"recs\":");
  return at == std::string::npos ? "" : backup.substr(at);
}

TEST(CliStore, ImportThenBackupRoundTripsTheRecords) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("in.json"), kBackup);
  // The deleted party counts too, so all three records are taken.
  auto imported = cli.run({"import-backup", cli.file("in.json")});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "taken 3\n");

  auto backup = cli.run({"backup", "--out", cli.file("back.json")});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(backup.out, "");
  // value_or("") makes a missing output file fail the comparison instead of throwing.
  EXPECT_EQ(recsOf(readFile(cli.file("back.json")).value_or("")), recsOf(kBackup));

  // With no --out, the backup goes to standard output.
  auto toStdout = cli.run({"backup"});
  EXPECT_EQ(recsOf(toStdout.out), recsOf(kBackup));
  // A second import takes nothing, because every record is already held with the same ts.
  EXPECT_EQ(cli.run({"import-backup", cli.file("in.json")}).out, "taken 0\n");
}

TEST(CliStore, BooksListsEveryBookAndMarksTheCurrentOne) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("in.json"), kBackup);
  cli.run({"import-backup", cli.file("in.json")});
  // b1 is listed first and marked current, even though b2 comes first in the file.
  EXPECT_EQ(cli.run({"books"}).out,
            "uid\tname\tkind\tcurrency\trole\tcurrent\n"
            "b1\tAsha Stores\tbusiness\tINR\towner\t*\n"
            "b2\tZed\tpersonal\tKWD\towner\t\n");
  // --book works on a book for one run; the stored choice stays.
  EXPECT_NE(cli.run({"--book", "Zed", "books"}).out.find("b2\tZed\tpersonal\tKWD\towner\t*"),
            std::string::npos);
  // After the --book run, the stored current book is still b1.
  EXPECT_NE(cli.run({"books"}).out.find("b1\tAsha Stores\tbusiness\tINR\towner\t*"),
            std::string::npos);
}

// half.json has a readable book followed by a party with no uid, ts or data, so the import stops
// after one record.
TEST(CliStore, BadInputGivesAClearMessageAndStatus) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("junk.json"), "this is no backup");
  writeFileAtomically(
      cli.file("half.json"),
      R"({"recs":[{"k":"book","uid":"b1","ts":1,"data":{"name":"Kept"}},{"k":"party"}]})");
  // out defaults to empty, so most cases expect nothing on standard output.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string out = {};
  };
  // Status 1 is for work that failed; status 2 is for an unknown command, a missing file argument,
  // a date not written as YYYY-MM-DD, or no arguments. An empty err accepts any message text.
  const std::vector<Case> cases = {
      {{"import-backup", cli.file("junk.json")}, 1, "That file could not be read.\n"},
      {{"import-backup", cli.file("missing.json")}, 1, "That file could not be read.\n"},
      // What came before the bad record was taken, and a script must learn that.
      {{"import-backup", cli.file("half.json")}, 1, "That file could not be read.\n", "taken 1\n"},
      {{"--book", "Nobody", "books"}, 1, "No book Nobody\n"},
      {{"backup", "--out", cli.file("no/such/folder/b.json")}, 1, ""},
      {{"frobnicate"}, 2, ""},
      {{"import-backup"}, 2, ""},
      {{"--today", "2024-3-5", "books"}, 2, ""},
      {{}, 2, ""},
  };
  for (const Case& c : cases) {
    const auto result = cli.run(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    // Every case here fails, so each must print something on standard error even when its exact
    // text is not checked.
    EXPECT_FALSE(result.err.empty());
  }
  // The half-read backup kept the record before the bad one.
  EXPECT_NE(cli.run({"books"}).out.find("b1\tKept"), std::string::npos);
}

}  // namespace
}  // namespace vk
