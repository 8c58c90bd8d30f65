#include "core/store/record_index.h"

#include <algorithm>

#include "core/store/keys.h"

namespace vk {
namespace {

const std::vector<Rec*> kNoRecs;
const std::vector<const Rec*> kNoConstRecs;

// A field as text without copying when it is one; other values are written into scratch.
std::string_view textView(const Rec& rec, Key key, std::string& scratch) {
  const Value* v = rec.data.find(key);
  if (!v || v->isNull()) return {};
  if (const std::string* s = v->string()) return *s;
  scratch = v->text();
  return scratch;
}

bool bySeq(const Rec* a, const Rec* b) {
  return a->seq < b->seq;
}

// Kind and book as one key, built in a reused buffer.
std::string_view kindBookKey(std::string_view kind, std::string_view book) {
  thread_local std::string key;
  key.assign(kind);
  key += '\x1f';
  key += book;
  return key;
}

}  // namespace

bool _byDate(const Rec& a, const Rec& b) {
  std::string sa, sb;
  const int c = textView(a, keys::date, sa).compare(textView(b, keys::date, sb));
  if (c != 0) return c < 0;
  if (a.ts != b.ts) return a.ts < b.ts;
  return a.seq < b.seq;  // so the order never depends on the history of the index
}

void RecordIndex::clear() {
  *this = RecordIndex();
}

std::uint32_t RecordIndex::find(const Ids& ids, std::string_view key) {
  const auto it = ids.find(key);
  return it == ids.end() ? 0 : it->second;
}

template <typename Slots>
std::uint32_t RecordIndex::findOrAdd(Ids& ids, Slots& slots, std::string_view key) {
  if (const std::uint32_t id = find(ids, key)) return id;
  const auto id = std::uint32_t(slots.size());
  slots.emplace_back();
  ids.emplace(std::string(key), id);
  return id;
}

RecordIndex::Group* RecordIndex::groupOf(const Ids& ids, std::string_view key) {
  const std::uint32_t id = find(ids, key);
  return id ? &groups_[id] : nullptr;
}

void RecordIndex::leaveGroups(Rec& rec) {
  if (rec.filedGroup) {
    Group& group = groups_[rec.filedGroup];
    std::erase(group.recs, &rec);
    group.status.reset();
    rec.filedGroup = 0;
  }
  if (rec.filedBill) {
    std::erase(bills_[rec.filedBill], &rec);
    rec.filedBill = 0;
  }
}

void RecordIndex::unfile(Rec& rec) {
  leaveGroups(rec);
  if (rec.filedKindBook) std::erase(kindBook_[rec.filedKindBook], &rec);
  rec.filedKindBook = 0;
  if (rec.k == "bill") billsVersion_[rec.book] = nextBillsVersion_++;
}

void RecordIndex::file(Rec& rec) {
  // By kind and book: moves only when one of them changed.
  const std::uint32_t kindBook = findOrAdd(kindBookIds_, kindBook_, kindBookKey(rec.k, rec.book));
  if (kindBook != rec.filedKindBook) {
    if (rec.filedKindBook != 0) {
      std::erase(kindBook_[rec.filedKindBook], &rec);
      // A bill that left a book changes that book's bills too; it is rare, so all count.
      if (rec.k == "bill")
        for (auto& [book, version] : billsVersion_) version = nextBillsVersion_++;
    }
    auto& recs = kindBook_[kindBook];
    recs.insert(std::upper_bound(recs.begin(), recs.end(), &rec, bySeq), &rec);
    rec.filedKindBook = kindBook;
  }

  if (rec.k == "bill") {
    if (auto it = billsVersion_.find(rec.book); it != billsVersion_.end()) {
      it->second = nextBillsVersion_++;
    } else {
      billsVersion_.emplace(rec.book, nextBillsVersion_++);
    }
  } else if (rec.k == "party") {
    // A party's figures depend on its own record too ("due_days").
    if (Group* group = groupOf(partyIds_, rec.uid)) group->status.reset();
  } else if (rec.k == "book") {
    // Every amount reads with the decimals of its book's currency.
    forgetStatuses();
  }

  std::string scratch;
  if (rec.k == "entry") {
    const std::string_view bill = textView(rec, keys::bill, scratch);
    const std::uint32_t billId = bill.empty() ? 0 : findOrAdd(billIds_, bills_, bill);
    if (billId != rec.filedBill) {
      if (rec.filedBill) std::erase(bills_[rec.filedBill], &rec);
      if (billId) bills_[billId].push_back(&rec);
      rec.filedBill = billId;
    }
  }

  // Live entries by party, live stock movements by item.
  std::uint32_t groupId = 0;
  if (!rec.del && (rec.k == "entry" || rec.k == "stock")) {
    const bool entry = rec.k == "entry";
    const std::string_view key = textView(rec, entry ? keys::party : keys::item, scratch);
    if (!key.empty()) groupId = findOrAdd(entry ? partyIds_ : itemIds_, groups_, key);
  }
  if (groupId != rec.filedGroup && rec.filedGroup) {
    Group& left = groups_[rec.filedGroup];
    std::erase(left.recs, &rec);
    left.status.reset();
  }
  if (groupId) {
    Group& group = groups_[groupId];
    if (groupId != rec.filedGroup) group.recs.push_back(&rec);
    group.sorted = false;
    group.status.reset();
  }
  rec.filedGroup = groupId;
}

const std::vector<Rec*>& RecordIndex::ofKind(std::string_view kind, std::string_view book) const {
  const std::uint32_t id = find(kindBookIds_, kindBookKey(kind, book));
  return id ? kindBook_[id] : kNoRecs;
}

std::vector<Rec*> RecordIndex::allOfKind(std::string_view kind) const {
  std::vector<Rec*> all;
  const std::string prefix = std::string(kind) + '\x1f';
  for (const auto& [key, id] : kindBookIds_)
    if (key.compare(0, prefix.size(), prefix) == 0)
      all.insert(all.end(), kindBook_[id].begin(), kindBook_[id].end());
  std::sort(all.begin(), all.end(), bySeq);
  return all;
}

const std::vector<const Rec*>& RecordIndex::entriesOf(std::string_view party) {
  Group* group = groupOf(partyIds_, party);
  if (!group) return kNoConstRecs;
  if (!group->sorted) {
    std::sort(group->recs.begin(), group->recs.end(),
              [](const Rec* a, const Rec* b) { return _byDate(*a, *b); });
    group->sorted = true;
  }
  return group->recs;
}

std::optional<PartyStatus>& RecordIndex::statusSlot(std::string_view party) {
  return groups_[findOrAdd(partyIds_, groups_, party)].status;
}

void RecordIndex::forgetStatuses() {
  for (Group& group : groups_) group.status.reset();
}

const std::vector<const Rec*>& RecordIndex::stockMovesOf(std::string_view item) {
  Group* group = groupOf(itemIds_, item);
  if (!group) return kNoConstRecs;
  if (!group->sorted) {
    // Newest date first; one day's movements keep the order they were made in.
    std::stable_sort(group->recs.begin(), group->recs.end(), bySeq);
    std::stable_sort(group->recs.begin(), group->recs.end(), [](const Rec* a, const Rec* b) {
      std::string sa, sb;
      return textView(*a, keys::date, sa) > textView(*b, keys::date, sb);
    });
    group->sorted = true;
  }
  return group->recs;
}

const std::vector<Rec*>& RecordIndex::entriesOfBill(std::string_view bill) const {
  const std::uint32_t id = find(billIds_, bill);
  return id ? bills_[id] : kNoRecs;
}

std::uint64_t RecordIndex::billsVersion(std::string_view book) const {
  const auto it = billsVersion_.find(book);
  return it == billsVersion_.end() ? 0 : it->second;
}

}  // namespace vk
