/*
 * Implements the core of the record store. Records live in recs_ in insertion order, are found by
 * uid through byUid_, and are filed in index_. Edits create records with _put or change them and
 * call _touch; both mark the record unsaved. They then call _changed, which arms a short timer
 * that ends in saveNow. saveNow gathers the unsaved records, removed rows and a changed head into
 * one DocumentChanges for the storage, then checkSave polls the write and keeps retrying a failed
 * one. Until adopt() sets ready_, saveNow writes nothing.
 */
#include "core/store/ledger.h"

#include <algorithm>

#include "core/base/json.h"
#include "core/base/uid.h"
#include "core/ports/clock.h"
#include "core/ports/document_storage.h"
#include "core/ports/scheduler.h"

namespace vk {
namespace {

// _saveSoon restarts this timer on every change, so edits less than 400 ms apart are gathered into
// one write.
constexpr int kSaveDelayMs = 400;
// How often a write in progress is looked at, and how long a failed one waits to be tried again.
constexpr int kSaveWatchMs = 250;
constexpr int kSaveRetryMs = 5000;

// The kinds whose records hang on a party through their "party" field.
bool hangsOnParty(const Rec& rec) {
  return rec.k == "entry" || rec.k == "recurring" || rec.k == "bill";
}

}  // namespace

Ledger::Ledger(const Clock& clock, Scheduler& scheduler, DocumentStorage* storage)
    : clock_(clock), scheduler_(scheduler), storage_(storage) {}

Ledger::~Ledger() {
  if (saveTimer_) scheduler_.cancel(*saveTimer_);
  if (saveWatch_) scheduler_.cancel(*saveWatch_);
}

Date Ledger::today() const {
  return clock_.today();
}

const Rec* Ledger::get(std::string_view uid) const {
  return byUid_.find(uid);
}

Rec* Ledger::getMutable(std::string_view uid) {
  return byUid_.find(uid);
}

// A record read with seq 0 gets the next sequence number, and one read with its own seq pushes
// nextSeq_ past it. For example, after reading seq 7, the next new record gets 8, so no two rows
// share a seq.
Rec& Ledger::keep(std::unique_ptr<Rec> rec) {
  if (rec->seq == 0) rec->seq = nextSeq_++;
  nextSeq_ = std::max(nextSeq_, rec->seq + 1);
  recs_.push_back(std::move(rec));
  Rec& stored = *recs_.back();
  index_.file(stored);
  return stored;
}

Rec& Ledger::insert(std::unique_ptr<Rec> rec) {
  byUid_.put(*rec);
  return keep(std::move(rec));
}

void Ledger::markUnsaved(Rec& rec) {
  if (rec.unsaved) return;
  rec.unsaved = true;
  unsavedUids_.push_back(rec.uid);
}

// seq and unsaved are not taken from the incoming record, so the existing record keeps its row and
// its place in recs_.
void Ledger::replaceContent(Rec& existing, Rec&& incoming) {
  // The uid stays the stored string: the uid map refers to it.
  existing.k = std::move(incoming.k);
  existing.book = std::move(incoming.book);
  existing.ts = incoming.ts;
  existing.del = incoming.del;
  existing.data = std::move(incoming.data);
  existing.dirty = incoming.dirty;
  index_.file(existing);
}

// Records other than books get the acting user as "by" unless the data already names one. A book
// is its own book: its book field is set to its new uid.
Rec& Ledger::_put(std::string_view kind, std::string_view bookUid, Object data) {
  auto rec = std::make_unique<Rec>();
  rec->uid = newUid();
  if (by_ && kind != "book" && !data.contains("by")) data.set("by", *by_);
  rec->k = kind;
  rec->book = kind == "book" ? rec->uid : std::string(bookUid);
  rec->ts = clock_.nowMs();
  rec->del = false;
  rec->dirty = true;
  rec->data = std::move(data);
  Rec& stored = insert(std::move(rec));
  markUnsaved(stored);
  return stored;
}

void Ledger::_touch(Rec& rec) {
  rec.ts = touchedTs(rec.ts, clock_.nowMs());
  rec.dirty = true;
  markUnsaved(rec);
  index_.file(rec);
}

// With edit false (selecting a book, clearAll) the change is saved and announced, but the edit
// counter and the edit observers are left alone.
void Ledger::_changed(bool edit) {
  _saveSoon();
  if (edit) ++edits_;
  observers_.notify();
  if (edit) editObservers_.notify();
}

void Ledger::_saveSoon() {
  if (saveTimer_) scheduler_.cancel(*saveTimer_);
  saveTimer_ = scheduler_.startTimer(kSaveDelayMs, [this] {
    saveTimer_.reset();
    saveNow();
  });
}

// Fields are appended in a fixed order, so equal state gives equal text and saveNow can detect a
// changed head by comparing strings.
std::string Ledger::headJson() const {
  Object head;
  head.append("v", 1);
  head.append("cur", cur_ ? Value(*cur_) : Value());
  head.append("cursor", cursor_);
  head.append("last", last_ ? Value(*last_) : Value());
  Array links(links_.begin(), links_.end());
  head.append("links", std::move(links));
  head.append("business", business_);
  head.append("owner", owner_ ? Value(*owner_) : Value());
  head.append("shared", shared_);
  return toJson(Value(std::move(head)));
}

void Ledger::saveNow() {
  // Before the stored document is read there is nothing to write, and writing the empty head
  // would put it over the stored one.
  if (!ready_) return;
  if (saveTimer_) {
    scheduler_.cancel(*saveTimer_);
    saveTimer_.reset();
  }
  DocumentChanges changes;
  changes.clearRecords = clearRecords_;
  changes.removals = std::move(removedRows_);
  changes.upserts.reserve(unsavedUids_.size());
  for (const std::string& uid : unsavedUids_) {
    Rec* rec = getMutable(uid);
    if (!rec || !rec->unsaved) continue;
    rec->unsaved = false;
    changes.upserts.push_back({rec->seq, rec->uid, toJson(*rec, true)});
  }
  unsavedUids_.clear();
  removedRows_.clear();
  clearRecords_ = false;
  std::string head = headJson();
  if (head != savedHead_) {
    changes.head = head;
    savedHead_ = std::move(head);
  }
  if (!storage_) return;
  if (changes.upserts.empty() && changes.removals.empty() && !changes.head && !changes.clearRecords)
    return;
  storage_->write(std::move(changes));
  checkSave();
}

void Ledger::watchSave(int delayMs, bool retryFirst) {
  saveWatch_ = scheduler_.startTimer(delayMs, [this, retryFirst] {
    saveWatch_.reset();
    if (retryFirst) storage_->retry();
    checkSave();
  });
}

// Polls every 250 ms while the write is pending. Once it settles, observers hear only of a change
// in the problem. A remaining problem arms a watch in 5 s that calls retry and then checks again,
// looping until the problem clears.
void Ledger::checkSave() {
  if (saveWatch_) {
    scheduler_.cancel(*saveWatch_);
    saveWatch_.reset();
  }
  const SaveStatus status = storage_->status();
  if (status.pending) {
    watchSave(kSaveWatchMs, false);
    return;
  }
  if (status.problem != saveProblem_) {
    saveProblem_ = status.problem;
    saveObservers_.notify();
  }
  // The storage keeps what failed; it is tried again until it is written.
  if (status.problem != SaveProblem::None) watchSave(kSaveRetryMs, true);
}

void Ledger::load() {
  adopt(storage_ ? readStoredDocument(*storage_) : StoredDocument{});
}

void Ledger::adopt(StoredDocument doc) {
  recs_.reserve(recs_.size() + doc.recs.size());
  byUid_.reserve(byUid_.size() + doc.recs.size());
  for (auto& rec : doc.recs) {
    // Every record is rewritten when the document asks for it. A record without a seq is also
    // rewritten, because it gets its row number only now.
    const bool rewrite = doc.rewriteAll || rec->seq == 0;
    if (Rec* earlier = byUid_.putIfAbsent(*rec)) {
      // A later record with the same uid replaces the earlier one in its place; its own row
      // goes at the next save.
      if (rec->seq != 0 && rec->seq != earlier->seq) removedRows_.push_back({rec->seq, rec->uid});
      // For example, uid A at seq 3 and again at seq 9: the content from 9 goes into the record at
      // 3, row 9 is removed, and row 3 is rewritten.
      replaceContent(*earlier, std::move(*rec));
      markUnsaved(*earlier);
      continue;
    }
    Rec& stored = keep(std::move(rec));
    if (rewrite) markUnsaved(stored);
  }
  cur_ = std::move(doc.cur);
  cursor_ = doc.cursor;
  last_ = std::move(doc.last);
  links_ = std::move(doc.links);
  business_ = std::move(doc.business);
  owner_ = std::move(doc.owner);
  shared_ = std::move(doc.shared);
  selectFirstBookIfCurrentGone();
  // What was read is what is stored, unless reading had to change it.
  if (!doc.rewriteHead) savedHead_ = headJson();
  ready_ = true;
  observers_.notify();
}

void Ledger::selectFirstBookIfCurrentGone() {
  if (cur_) {
    const Rec* current = get(*cur_);
    if (current && !current->del) return;
  }
  const auto all = books();
  cur_ = all.empty() ? std::nullopt : std::optional<std::string>(all.front()->uid);
}

// Deleted or unknown records are ignored. The patch is merged into a copy, its keys overwriting
// existing ones; a new currency on a book also refreshes the book's stored symbol.
void Ledger::update(std::string_view uid, const Object& patch) {
  Rec* rec = getMutable(uid);
  if (!rec || rec->del) return;
  Object data = rec->data;
  for (const Member& m : patch) data.set(m.key, m.value);
  if (rec->k == "book" && patch.contains("currency"))
    data.set("symbol", std::string(currencyOf(textOf(patch, "currency")).symbol));
  rec->data = std::move(data);
  _touch(*rec);
  _changed();
}

UndoAction Ledger::deleteRecord(std::string_view uid) {
  Rec* target = getMutable(uid);
  if (!target) return [] {};

  // Collects the target and what hangs on it one level deep: a book's records, a party's entries,
  // rules and bills, and a bill's entries. Records already deleted are skipped, so undo restores
  // only what this call deleted.
  std::vector<Rec*> collected;
  auto collect = [&](Rec& rec) {
    if (!rec.del) collected.push_back(&rec);
  };
  collect(*target);
  const std::string targetUid = target->uid;
  for (auto& rec : recs_) {
    if (!rec || rec.get() == target) continue;
    const bool dependent =
        (target->k == "book" && rec->book == targetUid) ||
        (target->k == "party" && hangsOnParty(*rec) && rec->s("party") == targetUid) ||
        (target->k == "bill" && rec->k == "entry" && rec->s("bill") == targetUid);
    if (dependent) collect(*rec);
  }

  std::vector<std::pair<std::string, Object>> kept;
  kept.reserve(collected.size());
  for (Rec* rec : collected) {
    kept.emplace_back(rec->uid, rec->data);
    rec->del = true;
    _touch(*rec);
  }
  const bool isBook = target->k == "book";
  if (isBook && cur_ == targetUid) {
    const auto remaining = books();
    cur_ = remaining.empty() ? std::nullopt : std::optional<std::string>(remaining.front()->uid);
  }
  _changed();

  // Undo restores each record's data as it was at deletion and touches it again, so the restore
  // carries a newer ts. The book is reselected only if its record still exists.
  return [this, kept = std::move(kept), isBook, targetUid] {
    for (const auto& [recUid, data] : kept) {
      Rec* rec = getMutable(recUid);
      if (!rec) continue;
      rec->del = false;
      rec->data = data;
      _touch(*rec);
    }
    if (isBook && get(targetUid)) cur_ = targetUid;
    _changed();
  };
}

// clearRecords_ tells the storage to drop every stored record row. Saving at once and flushing
// puts the empty store on disk without waiting for the timer.
void Ledger::clearAll() {
  recs_.clear();
  byUid_.clear();
  index_.clear();
  unsavedUids_.clear();
  removedRows_.clear();
  clearRecords_ = true;
  shared_ = Object{};
  business_ = Object{};
  links_.clear();
  cur_.reset();
  owner_.reset();
  last_.reset();
  cursor_ = 0;
  _changed(false);
  saveNow();
  if (storage_) storage_->flush();
}

}  // namespace vk
