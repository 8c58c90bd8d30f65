#include "cli/store_session.h"

#include <algorithm>
#include <ostream>

#include "core/store/store_messages.h"
#include "core/store/stored_document.h"

namespace vk::cli {
namespace {

// Commands that only read. Any other command, a new one included, takes the write lock: one
// that writes without it could overwrite another program's work.
constexpr std::string_view kReadingCommands[] = {
    "backup", "books",       "parties",      "stock",        "gstr1", "einvoice", "eway",
    "tally",  "entries-csv", "balances-csv", "gst-register", "pdf",   "escpos",
};

// A command holding the lock usually finishes within moments: wait for it rather than fail.
constexpr int kWaitForCommandMs = 5000;
// A database kept locked by a program outside Vantro Kuvi fails the save after this long.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

bool onlyReads(std::string_view command) {
  return std::find(std::begin(kReadingCommands), std::end(kReadingCommands), command) !=
         std::end(kReadingCommands);
}

std::unique_ptr<StoreSession> StoreSession::open(const std::string& folder,
                                                 std::string_view command, const Clock& clock,
                                                 std::ostream& out, std::ostream& err) {
  StoreOptions options;
  options.access = onlyReads(command) ? StoreAccess::ReadOnly : StoreAccess::Write;
  options.user = StoreUser::Command;
  options.waitForCommandMs = kWaitForCommandMs;
  options.busyTimeoutMs = kBusyTimeoutMs;
  OpenProblem problem;
  auto store = SqliteStore::open(folder, options, &problem);
  if (!store) {
    if (problem.inUse) {
      err << storeInUseMessage(problem.holder) << '\n';
    } else {
      err << "Could not open the store in " << folder << ": " << problem.detail << '\n';
    }
    return nullptr;
  }
  std::unique_ptr<StoreSession> session(new StoreSession(std::move(store), clock, out, err));
  StoredDocument document = readStoredDocument(*session->store_);
  if (document.damage) err << "warning: " << damageMessage(*document.damage) << '\n';
  session->ledger_.adopt(std::move(document));
  return session;
}

StoreSession::StoreSession(std::unique_ptr<SqliteStore> store, const Clock& clock,
                           std::ostream& out, std::ostream& err)
    : store_(std::move(store)), ledger_(clock, scheduler_, store_.get()), out_(out), err_(err) {}

Status StoreSession::finish(Status commandStatus) {
  if (!writes()) {
    // Reading commands never change the khata; one that did would lose its changes here.
    if (ledger_.edits() == 0) return commandStatus;
    err_ << saveFailedMessage(SaveProblem::ReadOnly) << '\n';
    return kFailed;
  }
  ledger_.saveNow();
  const SaveStatus saved = store_->flush();
  if (saved.saved()) out_ << heldOut_.str();
  err_ << heldErr_.str();
  out_.flush();
  if (saved.saved()) return commandStatus;
  err_ << saveFailedMessage(saved.problem) << '\n';
  return kFailed;
}

}  // namespace vk::cli
