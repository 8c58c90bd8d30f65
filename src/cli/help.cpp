#include "cli/help.h"

#include <algorithm>
#include <sstream>

namespace vk::cli {
namespace {

constexpr const char* kProgramUsage =
    "usage: vantro-cli [--data DIR] [--today YYYY-MM-DD] [--book BOOK] COMMAND [ARGS...]";
constexpr const char* kHelpFlag = "Prints this help";

// Our usage lines say what is required and what is not, so the page need not repeat it beside
// each option ("REQUIRED", "Excludes: ...").
class HelpPage : public CLI::Formatter {
 public:
  HelpPage(std::string usage, std::string footer)
      : usage_(std::move(usage)), footer_(std::move(footer)) {}

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string page = usage_ + "\n";
    if (!app->get_description().empty()) page += "\n" + app->get_description() + "\n";
    page += make_positionals(app);
    page += make_groups(app, mode);
    page += make_subcommands(app, mode);
    if (!footer_.empty()) page += "\n" + footer_;
    return page;
  }

  // The value's name alone: CLI11 appends what its checks say after a colon.
  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_positional() || option->get_type_size() == 0) return {};
    const std::string name = option->get_type_name();
    return " " + name.substr(0, name.find(':'));
  }

 private:
  std::string usage_;
  std::string footer_;
};

// The commands with their summaries, and how to learn more of one.
std::string commandList() {
  std::size_t width = 0;
  for (const Command& c : commands()) width = std::max(width, c.name.size());
  std::ostringstream list;
  list << "Commands:\n";
  for (const Command& c : commands())
    list << "  " << c.name << std::string(width + 2 - c.name.size(), ' ') << c.summary << '\n';
  list << "\n\"vantro-cli COMMAND --help\" shows the options of a command.\n";
  return list.str();
}

}  // namespace

std::string programUsage() {
  std::string text = kProgramUsage;
  for (const Command& c : commands()) {
    text += "\n  ";
    text += c.name;
    if (!c.usage.empty()) text += ' ' + c.usage;
  }
  return text;
}

std::string commandUsage(const Command& command) {
  std::string line = "usage: vantro-cli " + command.name;
  if (!command.usage.empty()) line += ' ' + command.usage;
  return line;
}

void useProgramHelp(CLI::App& parser) {
  parser.set_help_flag("-h,--help", kHelpFlag);
  parser.description(
      "Works on the khata of Vantro Kuvi without a window: backups, balances, stock, GST files "
      "and exports.");
  parser.formatter(std::make_shared<HelpPage>(kProgramUsage, commandList()));
}

void useCommandHelp(CLI::App& parser, const Command& command) {
  parser.set_help_flag("-h,--help", kHelpFlag);
  parser.description(command.summary);
  parser.formatter(std::make_shared<HelpPage>(commandUsage(command), ""));
}

}  // namespace vk::cli
