// Commands on the store as a whole: backups and the list of books.
#include <ostream>

#include "cli/cli.h"
#include "core/base/files.h"
#include "core/store/ledger.h"

namespace vk::cli {

namespace {

constexpr const char* kUnreadableFile = "That file could not be read.";

void declareBackupFile(CLI::App& app, FileOptions& o) {
  addFileArgument(app, o.file, "The backup file");
}

Status importBackupCommand(Context& c, const FileOptions& o) {
  const auto bytes = readFile(o.file);
  if (!bytes) return c.fail(kUnreadableFile);
  // The import can fail partway through, after some records were already taken.
  const ImportResult result = c.ledger.importBackup(*bytes);
  // What was taken before a bad record stays, so a script must learn that the khata changed.
  if (!result.failed || result.taken > 0) c.out << "taken " << result.taken << '\n';
  // A partial import still ends with the failure status, after the "taken" line above.
  return result.failed ? c.fail(kUnreadableFile) : kDone;
}

Status backupCommand(Context& c, const OutputOptions& o) {
  // The backup holds the whole store, so a file it writes is created for its owner only.
  return c.emit(c.ledger.backupJson(), o.out, FileAccess::OwnerOnly);
}

Status booksCommand(Context& c) {
  c.out << "uid\tname\tkind\tcurrency\trole\tcurrent\n";
  for (const Rec* book : c.ledger.books()) {
    c.out << book->uid << '\t' << book->s("name") << '\t' << book->s("kind") << '\t'
          << c.ledger.currencyFor(book->uid).code << '\t' << c.ledger.roleFor(book->uid) << '\t'
          << (c.ledger.cur() == book->uid ? "*" : "") << '\n';
  }
  return kDone;
}

}  // namespace

const CommandRegistration kStoreCommands{
    {.name = "import-backup",
     .usage = "FILE",
     .summary = "Merges a backup file into the store; prints \"taken N\"",
     .order = 10,
     .setup = withOptions(declareBackupFile, importBackupCommand)},
    {.name = "backup",
     .usage = "[--out FILE]",
     .summary = "Writes a backup file of the whole store",
     .order = 20,
     .setup = withOptions(declareOutput, backupCommand)},
    {.name = "books",
     .usage = "",
     .summary = "Lists the books; * marks the current one",
     .order = 30,
     .setup = withoutOptions(booksCommand)},
};

}  // namespace vk::cli
