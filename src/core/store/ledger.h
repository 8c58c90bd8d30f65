// The record store: every record of every book, the current book, sync bookkeeping, and the
// generic operations on records (create, touch, update, delete with undo, save, load, backup).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/money/currency.h"
#include "core/store/dates.h"
#include "core/store/observers.h"
#include "core/store/rec.h"
#include "core/store/stored_document.h"

namespace vk {

class Clock;
class Scheduler;
class DocumentStorage;

using UndoAction = std::function<void()>;

struct ImportResult {
  int taken = 0;
  bool failed = false;  // the file or one of its records could not be read
};

class Ledger {
 public:
  // The storage may be null: the store then lives in memory only.
  Ledger(const Clock& clock, Scheduler& scheduler, DocumentStorage* storage);
  ~Ledger();
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  // --- Reading ---------------------------------------------------------------------------
  const Rec* get(std::string_view uid) const;
  // Every record in insertion order, deleted ones included.
  template <typename F>
  void forEach(F&& f) const {
    for (const auto& rec : recs_)
      if (rec) f(*rec);
  }
  std::size_t size() const { return index_.size(); }

  bool ready() const { return ready_; }
  std::int64_t edits() const { return edits_; }
  const std::optional<std::string>& cur() const { return cur_; }
  std::int64_t cursor() const { return cursor_; }
  const std::optional<std::string>& last() const { return last_; }
  const std::vector<std::string>& links() const { return links_; }
  const Object& business() const { return business_; }
  const std::optional<std::string>& owner() const { return owner_; }
  const Object& shared() const { return shared_; }
  const std::optional<std::string>& by() const { return by_; }
  void setBy(std::optional<std::string> user) { by_ = std::move(user); }
  const Clock& clock() const { return clock_; }
  Date today() const;

  // Told after every change and after loading.
  Observers& observers() { return observers_; }
  // Told when a user edit raised the edit counter.
  Observers& editObservers() { return editObservers_; }

  // --- Books, roles and permissions -------------------------------------------------------
  // Books that are not deleted, by name compared in lower case.
  std::vector<const Rec*> books() const;
  const Rec* book() const;
  void selectBook(std::string_view uid);
  std::string addBook(std::string_view name, Object biz, std::string_view currencyCode,
                      std::string_view kind);
  bool isPersonal() const;
  std::string roleFor(std::optional<std::string_view> bookUid = std::nullopt) const;
  bool canWrite() const;
  bool canDelete() const;
  bool canSeeReports() const;
  bool isOwnBook() const;
  const Currency& currencyFor(std::optional<std::string_view> bookUid = std::nullopt) const;
  const Currency& currency() const { return currencyFor(); }
  bool linked(std::string_view bookUid, std::string_view target) const;

  // --- Writing ----------------------------------------------------------------------------
  // Creates a record without announcing it; the caller calls _changed after one or more puts.
  Rec& _put(std::string_view kind, std::string_view bookUid, Object data);
  // Raises the record's ts by at least one millisecond and marks it dirty.
  void _touch(Rec& rec);
  // Clears derived data, schedules the save, counts a user edit and tells the observers.
  void _changed(bool edit = true);
  void _saveSoon();
  // Hands what changed since the last save to the storage.
  void saveNow();
  // Reads the stored document; see adopt() for the second half done on the caller's thread.
  void load();
  void adopt(StoredDocument document);

  void update(std::string_view uid, const Object& patch);
  // Deletes the record and what hangs on it; the action brings them back.
  UndoAction deleteRecord(std::string_view uid);
  // Merges a backup file's text; records taken before a bad one stay.
  ImportResult importBackup(std::string_view backupText);
  // Forgets every record and all sync state, and writes that at once.
  void clearAll();
  // The bytes of a backup file of the whole store.
  std::string backupJson() const;

  Rec* getMutable(std::string_view uid);

 private:
  void markUnsaved(Rec& rec);
  Rec& insert(Rec rec);
  void selectFirstBookIfCurrentGone();
  std::string headJson() const;

  const Clock& clock_;
  Scheduler& scheduler_;
  DocumentStorage* storage_;

  std::vector<std::unique_ptr<Rec>> recs_;
  std::unordered_map<std::string_view, Rec*> index_;
  std::int64_t nextSeq_ = 1;

  std::optional<std::string> cur_;
  std::int64_t cursor_ = 0;
  std::optional<std::string> last_;
  std::vector<std::string> links_;
  Object business_;
  std::optional<std::string> owner_;
  Object shared_;
  std::optional<std::string> by_;

  bool ready_ = false;
  std::int64_t edits_ = 0;
  std::optional<std::uint64_t> saveTimer_;

  // What the next save must write besides the records marked unsaved.
  std::vector<std::string> unsavedUids_;
  std::vector<std::int64_t> removedSeqs_;
  bool clearRecords_ = false;
  std::string savedHead_;

  Observers observers_;
  Observers editObservers_;
};

}  // namespace vk
