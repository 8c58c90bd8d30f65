// vantro-cli: the headless companion over the same store as the application.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vk {

class Ledger;
class Prefs;

namespace cli {

enum Status : int { kDone = 0, kFailed = 1, kUsage = 2 };

// What a command gets: the store (already loaded, the chosen book current), its own arguments,
// and the two output streams.
struct Context {
  Ledger& ledger;
  std::vector<std::string> args;
  std::ostream& out;
  std::ostream& err;

  // Removes "--name VALUE" from args; none when absent. Sets `missingValue` when the name came
  // without a value.
  std::optional<std::string> option(const std::string& name);
  bool flag(const std::string& name);
  bool missingValue = false;

  // Writes the bytes to --out PATH, or to standard output when it is absent or "-".
  Status emit(const std::string& bytes, const std::optional<std::string>& outPath);
  Status fail(const std::string& message);

  // The data folder and its preference store (the account commands keep the sign-in there).
  Prefs* prefs = nullptr;
  std::string dataFolder = {};
};

struct Command {
  const char* name;
  const char* usage;  // the arguments after the command's name
  std::function<Status(Context&)> run;
  int order;  // place in the usage text
};

// Every command, in the order the usage text lists them.
const std::vector<Command>& commands();

// A command file registers its commands with one of these at namespace scope.
struct CommandRegistration {
  explicit CommandRegistration(std::initializer_list<Command> added);
};

int run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace cli
}  // namespace vk
