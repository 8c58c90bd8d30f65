/*
 * Declares six command functions and lists them with their names and usage lines in one table.
 */
#include "cli/cli.h"

namespace vk::cli {

Status importBackupCommand(Context& c);
Status backupCommand(Context& c);
Status booksCommand(Context& c);
Status partiesCommand(Context& c);
Status stockCommand(Context& c);
Status runRecurringCommand(Context& c);

const std::vector<Command>& commands() {
  // The function-local static is built once, on the first call, and callers get a reference to it.
  static const std::vector<Command> table{
      {"import-backup", "FILE", importBackupCommand},
      {"backup", "[--out FILE]", backupCommand},
      {"books", "", booksCommand},
      {"parties", "", partiesCommand},
      {"stock", "", stockCommand},
      {"run-recurring", "", runRecurringCommand},
  };
  return table;
}

}  // namespace vk::cli
