#include "cli/cli.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <variant>

#include "cli/help.h"
#include "cli/store_session.h"
#include "core/base/files.h"
#include "core/ports/clock.h"
#include "core/store/data_folder.h"
#include "core/store/ledger.h"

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

// The options in front of the command.
struct Globals {
  std::optional<std::string> data;
  std::optional<std::string> today;
  std::optional<std::string> book;
};

// What the command line asked for: the global options and the command with its runner.
struct Invocation {
  Globals globals;
  const Command* command = nullptr;
  Runner runner;
};

// How parsing ended when there is nothing to run: help printed, or wrong usage reported.
struct Answered {
  Status status;
};

std::vector<Command>& registry() {
  static std::vector<Command> all;
  return all;
}

// CLI11 takes the arguments last first.
std::vector<std::string> reversed(std::vector<std::string> args) {
  std::reverse(args.begin(), args.end());
  return args;
}

const Command* findCommand(const std::string& name) {
  const auto at = std::find_if(commands().begin(), commands().end(),
                               [&](const Command& c) { return c.name == name; });
  return at == commands().end() ? nullptr : &*at;
}

Status programUsageError(std::ostream& err, const std::string& problem) {
  err << problem << '\n' << programUsage() << '\n';
  return kUsage;
}

// Parses the arguments; none when they are to be acted on. Otherwise the status to exit with:
// done when help was asked for (and printed), wrong usage with the reason in `problem`.
std::optional<Status> parseOrAnswer(CLI::App& parser, std::vector<std::string> args,
                                    std::ostream& out, std::string& problem) {
  try {
    parser.parse(reversed(std::move(args)));
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    out << parser.help();
    return kDone;
  } catch (const CLI::ParseError& e) {
    problem = e.what();
    return kUsage;
  }
}

// Parses the global options up to the first word that is not one of them; that word and the rest
// are left in `rest`.
std::variant<Globals, Answered> parseGlobals(const std::vector<std::string>& argv,
                                             std::vector<std::string>& rest, std::ostream& out,
                                             std::ostream& err) {
  Globals g;
  CLI::App parser;
  parser.prefix_command();
  useProgramHelp(parser);
  parser.add_option("--data", g.data, "The folder of the store; default $VANTRO_DATA")
      ->type_name("DIR");
  asDate(parser.add_option("--today", g.today, "The date that \"today\" means for this run"));
  parser.add_option("--book", g.book, "The book to work on, by uid or exact name")
      ->type_name("BOOK");
  std::string problem;
  if (const auto answered = parseOrAnswer(parser, argv, out, problem))
    return Answered{*answered == kUsage ? programUsageError(err, problem) : kDone};

  rest = parser.remaining();
  if (rest.empty()) return Answered{programUsageError(err, "no command given")};
  // An option the parser does not know stops it like a command would.
  if (rest.front().size() > 1 && rest.front().front() == '-')
    return Answered{programUsageError(err, "unknown option " + rest.front())};
  return g;
}

// Reads the command line; when it names a command to run, the command and its parsed options.
std::variant<Invocation, Answered> parseCommandLine(const std::vector<std::string>& argv,
                                                    std::ostream& out, std::ostream& err) {
  std::vector<std::string> rest;
  auto globals = parseGlobals(argv, rest, out, err);
  if (auto* answered = std::get_if<Answered>(&globals)) return *answered;

  Invocation call;
  call.globals = std::get<Globals>(globals);
  call.command = findCommand(rest.front());
  if (!call.command) return Answered{programUsageError(err, "unknown command " + rest.front())};

  CLI::App parser;
  useCommandHelp(parser, *call.command);
  call.runner = call.command->setup(parser);
  // The usage line says it all; the parser's own words would only repeat it less clearly.
  std::string problem;
  if (const auto answered = parseOrAnswer(parser, {rest.begin() + 1, rest.end()}, out, problem)) {
    if (*answered == kUsage) err << commandUsage(*call.command) << '\n';
    return Answered{*answered};
  }
  return call;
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

CommandRegistration::CommandRegistration(std::initializer_list<Command> added) {
  auto& all = registry();
  all.insert(all.end(), added);
  std::stable_sort(all.begin(), all.end(),
                   [](const Command& a, const Command& b) { return a.order < b.order; });
}

const std::vector<Command>& commands() {
  return registry();
}

CLI::Option* addOutOption(CLI::App& app, std::optional<std::string>& out) {
  return app.add_option("--out", out, "Where to write; standard output when absent or -")
      ->type_name("FILE");
}

void declareOutput(CLI::App& app, OutputOptions& options) {
  addOutOption(app, options.out);
}

CLI::Option* addFileArgument(CLI::App& app, std::string& file, const std::string& description) {
  return app.add_option("FILE", file, description)->required();
}

std::optional<YearMonth> parseYearMonth(std::string_view text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(text.substr(0, 4)) || !digits(text.substr(5, 2))) return std::nullopt;
  YearMonth m;
  std::from_chars(text.data(), text.data() + 4, m.year);
  std::from_chars(text.data() + 5, text.data() + 7, m.month);
  if (m.month < 1 || m.month > 12) return std::nullopt;
  return m;
}

CLI::Option* asMonth(CLI::Option* option) {
  return option->type_name("YYYY-MM")->check([](const std::string& text) {
    return parseYearMonth(text) ? std::string() : "wants a month as YYYY-MM";
  });
}

CLI::Option* asDate(CLI::Option* option) {
  return option->type_name("YYYY-MM-DD")->check([](const std::string& text) {
    return text.size() == 10 && parseYmd(text) ? std::string() : "wants a date as YYYY-MM-DD";
  });
}

Status Context::emit(const std::string& bytes, const std::optional<std::string>& outPath,
                     FileAccess access) {
  if (!outPath || *outPath == "-") {
    out << bytes;
    out.flush();
    return kDone;
  }
  const std::string problem = writeFileAtomically(*outPath, bytes, access);
  return problem.empty() ? kDone : fail("Could not write " + *outPath + ": " + problem);
}

Status Context::fail(const std::string& message) {
  err << message << '\n';
  return kFailed;
}

int run(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  auto parsed = parseCommandLine(argv, out, err);
  if (auto* answered = std::get_if<Answered>(&parsed)) return answered->status;
  const Invocation& call = std::get<Invocation>(parsed);
  const Globals& globals = call.globals;

  const std::string folder = globals.data.value_or(defaultDataFolder());
  CliClock clock(globals.today ? parseYmd(*globals.today) : std::nullopt);
  const auto session = StoreSession::open(folder, call.command->name, clock, out, err);
  if (!session) return kFailed;
  Ledger& ledger = session->ledger();

  const std::optional<std::string> storedCurrent = ledger.cur();
  if (globals.book) {
    const Rec* book = findBook(ledger, *globals.book);
    if (!book) {
      err << "No book " << *globals.book << '\n';
      return kFailed;
    }
    ledger.selectBook(book->uid);
  }

  Context context{ledger, session->out(), session->err()};
  context.prefs = &session->store();
  context.dataFolder = folder;
  Status status = call.runner(context);
  if (status == kUsage) err << commandUsage(*call.command) << '\n';

  // --book chooses the book for this run only; the application keeps its own choice.
  if (globals.book && storedCurrent && ledger.get(*storedCurrent) &&
      !ledger.get(*storedCurrent)->del)
    ledger.selectBook(*storedCurrent);
  return session->finish(status);
}

}  // namespace vk::cli
