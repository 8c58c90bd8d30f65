// vantro-cli: the headless companion over the same store as the application.
//
// Each commands_*.cpp registers its commands at namespace scope; the command line is parsed with
// CLI11. A command states its usage line and summary, declares its options on its own CLI::App,
// and runs once they are parsed:
//
//   struct ReceiptOptions {
//     std::string billNo;
//     std::string paper;
//     std::optional<std::string> out;
//   };
//
//   void declareReceipt(CLI::App& app, ReceiptOptions& o) {
//     app.add_option("--bill", o.billNo, "The number of the bill")->required()->type_name("NO");
//     app.add_option("--paper", o.paper, "The width of the paper in mm")
//         ->required()
//         ->check(CLI::IsMember({"58", "80"}))
//         ->type_name("58|80");
//     addOutOption(app, o.out);
//   }
//
//   Status receiptCommand(Context& c, const ReceiptOptions& o) { ... return c.emit(bytes, o.out); }
//
//   const CommandRegistration kReceiptCommands{
//       {.name = "escpos",
//        .usage = "--bill NO --paper 58|80 [--out FILE]",
//        .summary = "Writes the receipt of a bill as the bytes a thermal printer takes",
//        .order = 200,
//        .setup = withOptions(declareReceipt, receiptCommand)},
//       {.name = "whoami", ..., .setup = withoutOptions(whoamiCommand)},
//   };
//
// The usage line and every parse error (unknown option, missing value, a value of the wrong form,
// an extra argument) give status 2 with "usage: vantro-cli NAME USAGE" on standard error, before
// the store is opened; --help and -h print the command's help and give status 0.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/files.h"

namespace vk {

class Ledger;
class Prefs;

namespace cli {

enum Status : int { kDone = 0, kFailed = 1, kUsage = 2 };

// What a command gets: the store (already loaded, the chosen book current) and the two output
// streams.
struct Context {
  Ledger& ledger;
  std::ostream& out;
  std::ostream& err;

  // Writes the bytes to --out PATH, or to standard output when it is absent or "-".
  Status emit(const std::string& bytes, const std::optional<std::string>& outPath,
              FileAccess access = FileAccess::Usual);
  Status fail(const std::string& message);

  // The data folder and its preference store (the account commands keep the sign-in there).
  Prefs* prefs = nullptr;
  std::string dataFolder = {};
};

// What runs once the command's arguments are parsed. It may still answer kUsage for a
// combination the parser cannot judge.
using Runner = std::function<Status(Context&)>;

struct Command {
  std::string name;
  std::string usage;    // the arguments after the command's name, as the usage line shows them
  std::string summary;  // one line, in the list of commands and atop the command's help
  int order = 0;        // place in the list of commands
  // Declares the command's options and arguments on its parser and returns what runs with them.
  std::function<Runner(CLI::App&)> setup;
};

// A command that takes no options or arguments.
inline std::function<Runner(CLI::App&)> withoutOptions(Status (*run)(Context&)) {
  return [run](CLI::App&) { return Runner(run); };
}

// A command whose options parse into an Options struct: `declare` binds them to its fields, and
// `run` gets them filled in.
template <class Options>
std::function<Runner(CLI::App&)> withOptions(void (*declare)(CLI::App&, Options&),
                                             Status (*run)(Context&, const Options&)) {
  return [declare, run](CLI::App& app) {
    auto options = std::make_shared<Options>();
    declare(app, *options);
    return Runner([options, run](Context& c) { return run(c, *options); });
  };
}

// Every command, in the order the list of commands shows them.
const std::vector<Command>& commands();

// A command file registers its commands with one of these at namespace scope.
struct CommandRegistration {
  explicit CommandRegistration(std::initializer_list<Command> added);
};

// Options several commands share.
// --out FILE: where the command writes; standard output when absent or "-".
CLI::Option* addOutOption(CLI::App& app, std::optional<std::string>& out);
// A positional FILE argument the command reads.
CLI::Option* addFileArgument(CLI::App& app, std::string& file, const std::string& description);

// The options of a command that only writes its output: [--out FILE].
struct OutputOptions {
  std::optional<std::string> out;
};
void declareOutput(CLI::App& app, OutputOptions& options);

// The argument of a command that reads one file: FILE.
struct FileOptions {
  std::string file;
};

// Checks on option values; a value of another form is wrong usage.
struct YearMonth {
  int year = 0;
  int month = 0;
};
// Exactly YYYY-MM with a month from 01 to 12.
std::optional<YearMonth> parseYearMonth(std::string_view text);
// Make the option take a month as YYYY-MM, or a calendar date as YYYY-MM-DD.
CLI::Option* asMonth(CLI::Option* option);
CLI::Option* asDate(CLI::Option* option);

int run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace cli
}  // namespace vk
