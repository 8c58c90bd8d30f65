// The store for one run of vantro-cli. A command that changes the khata opens it for writing and
// holds its write lock for the run; the others read the last saved state beside whichever
// program writes. At the end the changes are saved, and the run fails when they did not reach
// the disk.
#pragma once

#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "core/ports/scheduler.h"
#include "core/store/ledger.h"
#include "core/store/sqlite_store.h"

namespace vk {
class Clock;
}

namespace vk::cli {

// Whether the command only reads the khata.
bool onlyReads(std::string_view command);

class StoreSession {
 public:
  // The store of the folder, loaded; none when it cannot be opened (the reason is on `err`).
  static std::unique_ptr<StoreSession> open(const std::string& folder, std::string_view command,
                                            const Clock& clock, std::ostream& out,
                                            std::ostream& err);

  Ledger& ledger() { return ledger_; }
  // The data folder's preference store.
  SqliteStore& store() { return *store_; }
  // Where the command writes. A command that changes the khata has its output held back until
  // its changes are saved, so that it never reports work that did not reach the disk.
  std::ostream& out() { return writes() ? heldOut_ : out_; }
  std::ostream& err() { return writes() ? heldErr_ : err_; }

  // Saves the command's changes and passes on its output; the status to exit with.
  Status finish(Status commandStatus);

 private:
  StoreSession(std::unique_ptr<SqliteStore> store, const Clock& clock, std::ostream& out,
               std::ostream& err);
  bool writes() const { return !store_->readOnly(); }

  std::unique_ptr<SqliteStore> store_;
  ManualScheduler scheduler_;
  Ledger ledger_;
  std::ostream& out_;
  std::ostream& err_;
  std::ostringstream heldOut_;
  std::ostringstream heldErr_;
};

}  // namespace vk::cli
