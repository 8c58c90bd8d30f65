// The store's part of sync: dirty records, merging the server's records with the tie rules,
// sync bookkeeping, shared books and the wire form of a record.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/base/dates.h"
#include "core/base/json.h"
#include "core/ports/clock.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// The wire record's members, interned once: a batch reads them thousands of times.
const Key kK{"k"}, kUid{"uid"}, kBook{"book"}, kTs{"ts"}, kDel{"del"}, kData{"data"};

// "ts" as an integer, a fraction cut off; 0 when absent or not a number.
std::int64_t incomingTs(const Object& entry) {
  const Value* ts = entry.find(kTs);
  if (!ts) return 0;
  if (const std::int64_t* whole = ts->integer()) return *whole;
  if (const double* d = ts->floating(); d && std::isfinite(*d)) {
    constexpr double kLimit = 9.2e18;  // inside the 64-bit range, so the cast is defined
    return static_cast<std::int64_t>(std::trunc(std::clamp(*d, -kLimit, kLimit)));
  }
  return 0;
}

const std::string* textOfMember(const Object& entry, Key key) {
  const Value* value = entry.find(key);
  return value ? value->string() : nullptr;
}

void writeObject(std::string& out, const Object& object) {
  out += '{';
  bool first = true;
  for (const Member& m : object) {
    if (!first) out += ',';
    first = false;
    writeJsonString(out, m.key.name());
    out += ':';
    writeJson(out, m.value);
  }
  out += '}';
}

}  // namespace

std::vector<const Rec*> Ledger::dirtyRecords() const {
  std::vector<const Rec*> dirty;
  forEach([&](const Rec& rec) {
    if (rec.dirty) dirty.push_back(&rec);
  });
  return dirty;
}

std::size_t Ledger::dirtyCount() const {
  std::size_t count = 0;
  forEach([&](const Rec& rec) { count += rec.dirty ? 1 : 0; });
  return count;
}

std::optional<int> Ledger::applyRemote(Array changes) {
  // The whole list is checked first, so a broken reply changes nothing.
  for (const Value& change : changes) {
    const Object* entry = change.object();
    if (!entry || !textOfMember(*entry, kUid)) continue;
    if (!textOfMember(*entry, kK)) return std::nullopt;
  }

  // Room for every record of the batch at once, rather than growing the table while taking them.
  byUid_.reserve(byUid_.size() + changes.size());
  int taken = 0;
  for (Value& change : changes) {
    Object* entry = change.object();
    const std::string* uid = entry ? textOfMember(*entry, kUid) : nullptr;
    if (!uid) continue;
    const std::int64_t ts = incomingTs(*entry);
    Rec* local = getMutable(*uid);
    // Ties go to the local record while it has unsent changes, to the server's otherwise.
    if (local && (local->dirty ? local->ts >= ts : local->ts > ts)) continue;

    Rec incoming;
    incoming.k = *textOfMember(*entry, kK);
    incoming.uid = *uid;
    if (const std::string* book = textOfMember(*entry, kBook)) incoming.book = *book;
    incoming.ts = ts;
    const Value* del = entry->find(kDel);
    incoming.del = del && del->isTrue();
    if (Value* data = entry->find(kData); data && data->object()) {
      incoming.data = std::move(*data->object());
    } else if (local) {
      incoming.data = local->data;  // a deletion sent without data keeps what the device has
    }
    incoming.dirty = false;

    if (local) {
      replaceContent(*local, std::move(incoming));
      markUnsaved(*local);
    } else {
      markUnsaved(insert(std::make_unique<Rec>(std::move(incoming))));
    }
    ++taken;
  }

  const auto previous = cur_;
  selectFirstBookIfCurrentGone();
  if (taken > 0 || cur_ != previous) _changed(false);
  return taken;
}

void Ledger::markSent(const std::vector<std::pair<std::string, std::int64_t>>& noted) {
  bool changed = false;
  for (const auto& [uid, ts] : noted) {
    Rec* rec = getMutable(uid);
    if (!rec || !rec->dirty || rec->ts != ts) continue;
    rec->dirty = false;
    markUnsaved(*rec);
    changed = true;
  }
  // Saved with the exchange's bookkeeping, which announces the change.
  if (changed) _saveSoon();
}

void Ledger::setSyncState(const SyncStateChange& change) {
  if (change.at) last_ = isoLocal(*change.at);
  if (change.business) business_ = *change.business;
  if (change.cursor) cursor_ = *change.cursor;
  if (change.links) links_ = *change.links;
  if (change.owner) owner_ = *change.owner;
  _changed(false);
}

void Ledger::resetCloud() {
  owner_.reset();
  std::vector<std::string> sharedBooks;
  for (const Member& m : shared_) sharedBooks.emplace_back(m.key.name());
  _dropBooks(sharedBooks);
  shared_ = Object{};
  cursor_ = 0;
  last_.reset();
  links_.clear();
  business_ = Object{};
  for (auto& rec : recs_) {
    if (!rec || rec->dirty) continue;
    rec->dirty = true;
    markUnsaved(*rec);
  }
  selectFirstBookIfCurrentGone();
  _changed(false);
}

void Ledger::setShared(const Array& entries) {
  Object next;
  for (const Value& value : entries) {
    const Object* entry = value.object();
    const std::string* book = entry ? textOfMember(*entry, kBook) : nullptr;
    if (!book) continue;
    Object share;
    for (const Key key : {Key("owner"), Key("owner_name"), Key("role")}) {
      const Value* member = entry->find(key);
      share.append(key, member ? *member : Value());
    }
    next.set(Key(*book), std::move(share));
  }
  std::vector<std::string> withdrawn;
  for (const Member& m : shared_)
    if (!next.contains(m.key)) withdrawn.emplace_back(m.key.name());
  _dropBooks(withdrawn);
  shared_ = std::move(next);
  selectFirstBookIfCurrentGone();
  _changed(false);
}

void Ledger::_dropBooks(const std::vector<std::string>& bookUids) {
  if (bookUids.empty()) return;
  const std::unordered_set<std::string_view> books(bookUids.begin(), bookUids.end());
  bool removed = false;
  for (auto& rec : recs_) {
    if (!rec || (!books.contains(rec->uid) && !books.contains(rec->book))) continue;
    byUid_.erase(rec->uid);
    if (rec->seq != 0) removedRows_.push_back({rec->seq, rec->uid});
    rec.reset();
    removed = true;
  }
  if (!removed) return;
  // Refiling what stays costs one pass; taking records out of the index one by one costs a
  // pass over their group each, which a large book cannot afford.
  index_.clear();
  for (auto& rec : recs_) {
    if (!rec) continue;
    rec->filedKindBook = rec->filedGroup = rec->filedBill = 0;
    index_.file(*rec);
  }
}

void Ledger::appendWire(std::string& out, const Rec& rec) {
  out += "{\"k\":";
  writeJsonString(out, rec.k);
  out += ",\"uid\":";
  writeJsonString(out, rec.uid);
  out += ",\"book\":";
  writeJsonString(out, rec.book);
  out += ",\"ts\":";
  out += std::to_string(rec.ts);
  if (rec.del) {
    out += ",\"del\":true}";
    return;
  }
  out += ",\"del\":false,\"data\":";
  writeObject(out, rec.data);
  out += '}';
}

std::string Ledger::toWire(const Rec& rec) {
  std::string out;
  appendWire(out, rec);
  return out;
}

}  // namespace vk
