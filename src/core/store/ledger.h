// The record store: every record of every book, the current book, sync bookkeeping, and the
// generic operations on records (create, touch, update, delete with undo, save, load, backup).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/dates.h"
#include "core/base/observers.h"
#include "core/money/currency.h"
#include "core/ports/document_storage.h"
#include "core/store/rec.h"
#include "core/store/record_index.h"
#include "core/store/stored_document.h"
#include "core/store/uid_table.h"

namespace vk {

class Clock;
class Scheduler;
// The khata's figures (khata/party_status.h); the store only keeps their cache.
struct PartyStatus;
struct KhataTotals;
struct StatusCache;

using UndoAction = std::function<void()>;

struct ImportResult {
  int taken = 0;
  bool failed = false;  // the file or one of its records could not be read
};

// The optional fields of a new khata entry.
struct EntryOptions {
  std::optional<Date> date = {};  // default today
  std::optional<std::string> due = {};
  std::string mode = {};
  std::string category = {};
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
  std::size_t size() const { return byUid_.size(); }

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

  // --- Parties, entries and balances -------------------------------------------------------
  // Parties of the current book that are not deleted, in insertion order.
  std::vector<const Rec*> parties() const;
  std::string addParty(std::string_view name, std::string_view phone, std::string_view type,
                       const Object& extra = {}, std::int64_t openingMinor = 0);
  std::string addEntry(std::int64_t amountMinor, std::string_view note,
                       std::optional<std::string_view> party, std::string_view type,
                       const EntryOptions& options = {});
  // The party's entries that are not deleted (of any book), ordered by date and time stamp.
  const std::vector<const Rec*>& entriesOf(std::string_view party);
  // An entry's amount with the decimals of its own book's currency.
  std::int64_t amountOf(const Rec& entry) const;
  PartyStatus status(std::string_view party);
  KhataTotals totals();
  // Money received from customers (not suppliers) between the two days, both included.
  std::int64_t collected(Date from, Date to) const;
  // Positive balances by the age of their oldest unpaid credit: up to 30 days, 31-60, 61-90,
  // 91-180, older.
  std::array<std::int64_t, 5> ageing();
  std::vector<const Rec*> cashEntries() const;
  // Cash in hand at the end of the day.
  std::int64_t cashBalance(Date day) const;
  // The same over the cash entries already at hand (cashEntries()), for a screen that needs
  // both and would otherwise gather them twice.
  std::int64_t cashBalance(Date day, const std::vector<const Rec*>& cash) const;

  // --- Recurring entries -------------------------------------------------------------------
  std::string addRule(std::int64_t amountMinor, std::string_view every, Date first,
                      std::string_view note, std::string_view party, std::string_view type);
  // The rules of a book that are not deleted, in insertion order.
  std::vector<const Rec*> recurringRules(std::string_view bookUid) const;
  // Writes the entries of every active rule that have come due (at most 120 per rule and run);
  // returns how many it wrote.
  int runRecurring();

  // --- Items and stock ----------------------------------------------------------------------
  // Items of the current book that are not deleted, by name in lower case.
  std::vector<const Rec*> items() const;
  std::string addItem(Object data);
  // The first item (in items() order) whose barcode matches, blanks ignored; none for "".
  const Rec* itemByBarcode(std::string_view code) const;
  // An item's stock movements that are not deleted (of any book), newest date first.
  const std::vector<const Rec*>& stockMoves(std::string_view item);
  std::string adjustStock(std::string_view item, std::string_view note, double qty);
  // Opening stock, plus movements, plus the lines of the bills of the item's book.
  double stockOnHand(std::string_view item);
  // The current book's stock above 0 at purchase price (sale price without one), minor units.
  std::int64_t stockValue();
  bool isLowStock(const Rec& item);

  // --- Bills ----------------------------------------------------------------------------------
  // Stores a new bill or merges into the bill being edited, then writes its khata entries.
  std::string saveBill(const Object& data, std::optional<std::string_view> uid = std::nullopt);
  // Bills that are not deleted, newest first (date, then number, both as text descending).
  std::vector<const Rec*> bills(std::optional<std::string_view> book = std::nullopt,
                                std::optional<std::string_view> type = std::nullopt);
  // The next free number of the type among all bills of the current book.
  std::string nextNo(std::string_view type);

  // --- Writing ----------------------------------------------------------------------------
  // Creates a record without announcing it; the caller calls _changed after one or more puts.
  Rec& _put(std::string_view kind, std::string_view bookUid, Object data);
  // Raises the record's ts by at least one millisecond and marks it dirty.
  void _touch(Rec& rec);
  // Clears derived data, schedules the save, counts a user edit and tells the observers.
  void _changed(bool edit = true);
  void _saveSoon();
  // Hands what changed since the last save to the storage, then watches the write: a failed
  // write is kept by the storage, tried again every few seconds, and reported by saveProblem().
  void saveNow();
  // Why the last write did not reach the disk; None once it did.
  SaveProblem saveProblem() const { return saveProblem_; }
  // Told when saveProblem() changes.
  Observers& saveObservers() { return saveObservers_; }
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

  // --- Sync with the server (cloud/ledger_sync.cpp) ------------------------------------------
  // The fields that setSyncState sets; the others stay.
  struct SyncStateChange {
    std::optional<std::int64_t> at = {};  // moment of a complete sync (epoch ms): `last`
    std::optional<Object> business = {};
    std::optional<std::int64_t> cursor = {};
    std::optional<std::vector<std::string>> links = {};
    std::optional<std::string> owner = {};
  };
  // Every dirty record, in store order.
  std::vector<const Rec*> dirtyRecords() const;
  std::size_t dirtyCount() const;
  // Merges the server's wire records: a dirty local record wins ties, a clean one loses them.
  // Returns how many were taken, or none (nothing taken) when an entry with a text "uid" has no
  // text "k".
  std::optional<int> applyRemote(Array changes);
  // Clears `dirty` on each record whose ts is still the noted one: a record changed while its
  // batch was under way stays dirty.
  void markSent(const std::vector<std::pair<std::string, std::int64_t>>& noted);
  void setSyncState(const SyncStateChange& change);
  // Forgets what came from the account and marks every remaining record dirty.
  void resetCloud();
  // Replaces the books shared with this user; the records of books no longer listed leave.
  void setShared(const Array& entries);
  // A record as the server exchanges it: k, uid, book, ts, del, and data unless deleted.
  static std::string toWire(const Rec& rec);
  static void appendWire(std::string& out, const Rec& rec);
  // Removes the books and every record of them outright, without tombstones.
  void _dropBooks(const std::vector<std::string>& bookUids);

 private:
  void markUnsaved(Rec& rec);
  PartyStatus _computeStatus(std::string_view party);
  // Live records of a kind in the current book, in insertion order.
  std::vector<const Rec*> currentBookRecords(std::string_view kind) const;
  Rec& insert(std::unique_ptr<Rec> rec);
  // Takes the record into the store's order and index; its uid is filed by the caller.
  Rec& keep(std::unique_ptr<Rec> rec);
  // Gives an existing record the content of another under the same uid, in its place.
  void replaceContent(Rec& existing, Rec&& incoming);
  void selectFirstBookIfCurrentGone();
  std::string headJson() const;
  // Looks at the write in progress after the delay, first trying a failed one again.
  void watchSave(int delayMs, bool retryFirst);
  void checkSave();

  const Clock& clock_;
  Scheduler& scheduler_;
  DocumentStorage* storage_;

  std::vector<std::unique_ptr<Rec>> recs_;
  UidTable byUid_;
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
  std::optional<std::uint64_t> saveWatch_;
  SaveProblem saveProblem_ = SaveProblem::None;

  // What the next save must write besides the records marked unsaved.
  std::vector<std::string> unsavedUids_;
  std::vector<DocumentChanges::Removal> removedRows_;
  bool clearRecords_ = false;
  std::string savedHead_;

  RecordIndex index_;
  std::optional<Date> statusDay_;
  std::shared_ptr<StatusCache> statusCache_;  // made by the khata on first use

  Observers observers_;
  Observers editObservers_;
  Observers saveObservers_;
};

// A quantity as screens show it: 12 for whole numbers, else two decimals (2.50).
std::string quantityText(double qty);

}  // namespace vk
