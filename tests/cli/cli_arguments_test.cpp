// The command line as people type it: help, wrong usage, and the usual forms of options.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/files.h"
#include "support/cli_runner.h"

namespace vk {
namespace {

using test::CliRunner;

// This must match the first line of program help exactly. It also appears again under the reason
// for a wrong top-level option.
constexpr const char* kProgramUsage =
    "usage: vantro-cli [--data DIR] [--today YYYY-MM-DD] [--book BOOK] COMMAND [ARGS...]";

// With no newline, find returns npos and the whole text is returned.
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST(CliArguments, HelpOfTheProgramListsItsOptionsAndEveryCommand) {
  // Both the long and the short spelling must give identical results.
  for (const char* help : {"--help", "-h"}) {
    CliRunner cli(VANTRO_CLI);
    const auto result = cli.run({help});
    EXPECT_EQ(result.status, 0) << help;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(firstLine(result.out), kProgramUsage);
    // A sample of options and commands stands for the full list.
    for (const char* shown : {"--data DIR", "--today YYYY-MM-DD", "--book BOOK",
                              "Commands:", "import-backup", "gst-register", "portal-results"})
      EXPECT_NE(result.out.find(shown), std::string::npos) << shown;
    // Help is no work on the khata: the data folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(cli.file("data")));
  }
}

TEST(CliArguments, HelpOfACommandShowsItsUsageLineAndOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string usage;
    std::vector<std::string> shown;
  };
  // Each case gives the arguments, the exact first line of output and substrings that must appear
  // somewhere in the help.
  const std::vector<Case> cases = {
      {{"gstr1", "--help"},
       "usage: vantro-cli gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]",
       {"--month YYYY-MM", "--leave-out-irn", "--out FILE", "GSTR-1"}},
      // Help wins over a missing option and arguments of too many.
      {{"gstr1", "--out", "x.json", "extra", "-h"},
       "usage: vantro-cli gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]",
       {"--month YYYY-MM"}},
      {{"einvoice", "-h"},
       "usage: vantro-cli einvoice (--bill NO | --month YYYY-MM) [--out FILE]",
       {"--bill NO", "--month YYYY-MM"}},
      {{"import-backup", "--help"}, "usage: vantro-cli import-backup FILE", {"FILE"}},
      {{"books", "-h"}, "usage: vantro-cli books", {"-h,--help"}},
  };
  // Each case gets its own runner, and for each one no data folder may appear.
  for (const Case& c : cases) {
    CliRunner cli(VANTRO_CLI);
    const auto result = cli.run(c.args);
    EXPECT_EQ(result.status, 0) << c.usage;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(firstLine(result.out), c.usage);
    for (const std::string& shown : c.shown)
      EXPECT_NE(result.out.find(shown), std::string::npos) << c.usage << ": " << shown;
    EXPECT_FALSE(std::filesystem::exists(cli.file("data")));
  }
}

// Wrong usage is found before the store is opened: status 2, the reason and the program's usage
// for the options in front of the command, the command's usage line alone for its own.
TEST(CliArguments, WrongUsageGivesStatus2AndTheUsageOnStandardError) {
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  // The first six cases are faults outside any command and end with the program's usage. The rest
  // are faults in a command's own options or arguments.
  const std::vector<Case> cases = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"--frob", "books"}, "unknown option --frob"},
      {{"-x", "books"}, "unknown option -x"},
      {{"--book"}, "--book: 1 required BOOK missing"},
      {{"--today", "2024-02-30", "books"}, "--today: wants a date as YYYY-MM-DD"},
      {{"books", "--out", "x.csv"}, "usage: vantro-cli books"},
      {{"books", "extra"}, "usage: vantro-cli books"},
      {{"books", "--today", "2024-03-20"}, "usage: vantro-cli books"},
      {{"backup", "--out"}, "usage: vantro-cli backup [--out FILE]"},
      {{"import-backup"}, "usage: vantro-cli import-backup FILE"},
      {{"import-backup", "a.json", "b.json"}, "usage: vantro-cli import-backup FILE"},
      {{"gstr1"}, "usage: vantro-cli gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]"},
      {{"gstr1", "--month", "2024-03", "--month", "2024-04"},
       "usage: vantro-cli gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]"},
      {{"gstr1", "--month", "2024-00"},
       "usage: vantro-cli gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]"},
      {{"gst-register", "--from", "2024-03-01"},
       "usage: vantro-cli gst-register --from YYYY-MM-DD --to YYYY-MM-DD [--out FILE]"},
      {{"gst-register", "--from", "2024-02-30", "--to", "2024-03-31"},
       "usage: vantro-cli gst-register --from YYYY-MM-DD --to YYYY-MM-DD [--out FILE]"},
      {{"eway", "--bill", "INV-1", "--month", "2024-03"},
       "usage: vantro-cli eway (--bill NO | --month YYYY-MM) [--out FILE]"},
  };
  for (const Case& c : cases) {
    CliRunner cli(VANTRO_CLI);
    const auto result = cli.run(c.args);
    // Every wrong usage exits with status 2 and writes nothing to standard output.
    EXPECT_EQ(result.status, 2) << c.firstLine;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(firstLine(result.err), c.firstLine);
    // A command's fault prints that command's usage line alone. The other cases are checked by
    // finding the program usage followed by the import-backup line of the command list.
    if (c.firstLine.starts_with("usage: vantro-cli ")) {
      EXPECT_EQ(result.err, c.firstLine + "\n");
    } else {
      // Below the reason, the program's usage and one line per command.
      EXPECT_NE(result.err.find(std::string("\n") + kProgramUsage + "\n  import-backup FILE\n"),
                std::string::npos)
          << result.err;
    }
    // The failure is caught before any store folder is made.
    EXPECT_FALSE(std::filesystem::exists(cli.file("data"))) << c.firstLine;
  }
}

// A one-record import first gives the later backup and gstr1 calls a book to work on.
TEST(CliArguments, OptionsTakeTheUsualForms) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(
      cli.file("in.json"),
      R"({"recs":[{"k":"book","uid":"b1","ts":1,"data":{"name":"Asha","kind":"business"}}]})");
  const auto imported = cli.run({"import-backup", cli.file("in.json")});
  // One record in the file gives "taken 1".
  EXPECT_EQ(imported.out, "taken 1\n") << imported.err;

  // --name=value, "-" for standard output, options in any order.
  EXPECT_NE(cli.run({"--today=2024-03-20", "backup", "--out=-"}).out.find(R"("uid":"b1")"),
            std::string::npos);
  // The options come after the command and in mixed order, with "-" naming standard output.
  const auto gstr1 = cli.run({"gstr1", "--leave-out-irn", "--out", "-", "--month", "2024-03"});
  EXPECT_EQ(gstr1.status, 0) << gstr1.err;
  // The month 2024-03 appears in the filing as "032024", month first.
  EXPECT_NE(gstr1.out.find(R"("fp": "032024")"), std::string::npos) << gstr1.out;
}

}  // namespace
}  // namespace vk
