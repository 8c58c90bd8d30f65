// Commands on the store as a whole: backups and the list of books.
#include <ostream>

#include "cli/cli.h"
#include "core/base/files.h"
#include "core/store/ledger.h"

namespace vk::cli {

namespace {

constexpr const char* kUnreadableFile = "That file could not be read.";

Status importBackupCommand(Context& c) {
  if (c.args.size() != 1) return kUsage;
  const auto bytes = readFile(c.args[0]);
  if (!bytes) return c.fail(kUnreadableFile);
  const ImportResult result = c.ledger.importBackup(*bytes);
  // What was taken before a bad record stays, so a script must learn that the khata changed.
  if (!result.failed || result.taken > 0) c.out << "taken " << result.taken << '\n';
  return result.failed ? c.fail(kUnreadableFile) : kDone;
}

Status backupCommand(Context& c) {
  const auto outPath = c.option("--out");
  if (c.missingValue || !c.args.empty()) return kUsage;
  return c.emit(c.ledger.backupJson(), outPath, FileAccess::OwnerOnly);
}

Status booksCommand(Context& c) {
  if (!c.args.empty()) return kUsage;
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
    {"import-backup", "FILE", importBackupCommand, 10},
    {"backup", "[--out FILE]", backupCommand, 20},
    {"books", "", booksCommand, 30},
};

}  // namespace vk::cli
