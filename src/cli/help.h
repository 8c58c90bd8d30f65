// How vantro-cli shows its usage: the short forms for wrong usage and the pages of --help.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli.h"

namespace vk::cli {

// The program's usage line and below it the usage of each command, for wrong usage.
std::string programUsage();
// "usage: vantro-cli NAME USAGE"
std::string commandUsage(const Command& command);

// -h and --help print the program's page: the usage line, what it is, its options and the list of
// commands.
void useProgramHelp(CLI::App& parser);
// -h and --help print the command's page: its usage line, its summary and its options.
void useCommandHelp(CLI::App& parser, const Command& command);

}  // namespace vk::cli
