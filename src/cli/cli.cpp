#include "cli/cli.h"

#include <algorithm>
#include <iostream>

#include "core/base/files.h"
#include "core/ports/clock.h"
#include "core/ports/scheduler.h"
#include "core/store/data_folder.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"

namespace vk::cli {
namespace {

// Real time for time stamps; "today" as the --today option sets it.
class CliClock : public SystemClock {
 public:
  explicit CliClock(std::optional<Date> today) : today_(today) {}
  Date today() const override { return today_ ? *today_ : SystemClock::today(); }

 private:
  std::optional<Date> today_;
};

struct Globals {
  std::optional<std::string> data;
  std::optional<Date> today;
  std::optional<std::string> book;
  std::vector<std::string> rest;
};

std::string usageText() {
  std::string text = "usage: vantro-cli [--data DIR] [--today YYYY-MM-DD] [--book BOOK] COMMAND";
  for (const Command& c : commands()) {
    text += "\n  ";
    text += c.name;
    if (*c.usage) {
      text += ' ';
      text += c.usage;
    }
  }
  return text;
}

// Reads the global options in front of the command; none on wrong usage.
std::optional<Globals> parseGlobals(const std::vector<std::string>& argv, std::string& problem) {
  Globals g;
  std::size_t i = 0;
  for (; i < argv.size() && argv[i].rfind("--", 0) == 0; i += 2) {
    const std::string& name = argv[i];
    if (i + 1 >= argv.size()) {
      problem = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = argv[i + 1];
    if (name == "--data") {
      g.data = value;
    } else if (name == "--book") {
      g.book = value;
    } else if (name == "--today") {
      g.today = value.size() == 10 ? parseYmd(value) : std::nullopt;
      if (!g.today) {
        problem = "--today wants a date as YYYY-MM-DD";
        return std::nullopt;
      }
    } else {
      problem = "unknown option " + name;
      return std::nullopt;
    }
  }
  g.rest.assign(argv.begin() + std::ptrdiff_t(i), argv.end());
  if (g.rest.empty()) {
    problem = "no command given";
    return std::nullopt;
  }
  return g;
}

const Rec* findBook(const Ledger& ledger, const std::string& uidOrName) {
  const auto all = ledger.books();
  for (const Rec* b : all)
    if (b->uid == uidOrName) return b;
  for (const Rec* b : all)
    if (b->s("name") == uidOrName) return b;
  return nullptr;
}

}  // namespace

namespace {
std::vector<Command>& registry() {
  static std::vector<Command> all;
  return all;
}
}  // namespace

CommandRegistration::CommandRegistration(std::initializer_list<Command> added) {
  auto& all = registry();
  all.insert(all.end(), added);
  std::stable_sort(all.begin(), all.end(),
                   [](const Command& a, const Command& b) { return a.order < b.order; });
}

const std::vector<Command>& commands() {
  return registry();
}

std::optional<std::string> Context::option(const std::string& name) {
  const auto at = std::find(args.begin(), args.end(), name);
  if (at == args.end()) return std::nullopt;
  if (at + 1 == args.end()) {
    missingValue = true;
    args.erase(at);
    return std::nullopt;
  }
  std::string value = *(at + 1);
  args.erase(at, at + 2);
  return value;
}

bool Context::flag(const std::string& name) {
  const auto at = std::find(args.begin(), args.end(), name);
  if (at == args.end()) return false;
  args.erase(at);
  return true;
}

Status Context::emit(const std::string& bytes, const std::optional<std::string>& outPath) {
  if (!outPath || *outPath == "-") {
    out << bytes;
    out.flush();
    return kDone;
  }
  const std::string problem = writeFileAtomically(*outPath, bytes);
  return problem.empty() ? kDone : fail("Could not write " + *outPath + ": " + problem);
}

Status Context::fail(const std::string& message) {
  err << message << '\n';
  return kFailed;
}

int run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  std::string problem;
  const auto globals = parseGlobals(argv, problem);
  if (!globals) {
    err << problem << '\n' << usageText() << '\n';
    return kUsage;
  }
  const std::string& name = globals->rest.front();
  const auto command = std::find_if(commands().begin(), commands().end(),
                                    [&](const Command& c) { return name == c.name; });
  if (command == commands().end()) {
    err << "unknown command " << name << '\n' << usageText() << '\n';
    return kUsage;
  }

  const std::string folder = globals->data.value_or(defaultDataFolder());
  auto store = SqliteStore::open(folder, &problem);
  if (!store) {
    err << "Could not open the store in " << folder << ": " << problem << '\n';
    return kFailed;
  }
  CliClock clock(globals->today);
  ManualScheduler scheduler;
  Ledger ledger(clock, scheduler, store.get());
  ledger.load();

  const std::optional<std::string> storedCurrent = ledger.cur();
  if (globals->book) {
    const Rec* book = findBook(ledger, *globals->book);
    if (!book) {
      err << "No book " << *globals->book << '\n';
      return kFailed;
    }
    ledger.selectBook(book->uid);
  }

  Context context{ledger, {globals->rest.begin() + 1, globals->rest.end()}, out, err};
  context.prefs = store.get();
  context.dataFolder = folder;
  Status status = command->run(context);
  if (status == kUsage)
    err << "usage: vantro-cli " << command->name << ' ' << command->usage << '\n';

  // --book chooses the book for this run only; the application keeps its own choice.
  if (globals->book && storedCurrent && ledger.get(*storedCurrent) &&
      !ledger.get(*storedCurrent)->del)
    ledger.selectBook(*storedCurrent);
  ledger.saveNow();
  store->flush();
  return status;
}

}  // namespace vk::cli
