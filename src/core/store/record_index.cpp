#include "core/store/record_index.h"

#include <algorithm>

#include "core/store/keys.h"

namespace vk {
namespace {

const std::vector<Rec*> kNoRecs;
const std::vector<const Rec*> kNoConstRecs;

std::string_view textView(const Rec& rec, Key key, std::string& scratch) {
  const Value* v = rec.data.find(key);
  if (!v || v->isNull()) return {};
  if (const std::string* s = v->string()) return *s;
  scratch = v->text();
  return scratch;
}

// The group a record belongs in: a party for live entries, an item for live stock movements.
std::string groupKeyOf(const Rec& rec) {
  if (rec.del) return {};
  if (rec.k == "entry") return rec.s(keys::party);
  if (rec.k == "stock") return rec.s(keys::item);
  return {};
}

std::string kindBookKey(const Rec& rec) {
  return rec.k + '\x1f' + rec.book;
}

bool bySeq(const Rec* a, const Rec* b) {
  return a->seq < b->seq;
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
  kindBookIds_.clear();
  kindBook_.assign(1, {});
  byParty_.clear();
  byItem_.clear();
  byBill_.clear();
  billsVersion_.clear();
}

std::uint32_t RecordIndex::kindBookId(const Rec& rec) {
  const auto [it, added] =
      kindBookIds_.try_emplace(kindBookKey(rec), std::uint32_t(kindBook_.size()));
  if (added) kindBook_.emplace_back();
  return it->second;
}

void RecordIndex::unfileFromGroup(std::unordered_map<std::string, Group>& groups, const Rec& rec) {
  const auto group = groups.find(rec.filedUnder);
  if (group == groups.end()) return;
  std::erase(group->second.recs, &rec);
  group->second.status.reset();
}

void RecordIndex::file(Rec& rec) {
  // By kind and book: moves only when one of them changed.
  const std::uint32_t id = kindBookId(rec);
  if (id != rec.filedGroup) {
    if (rec.filedGroup != 0) std::erase(kindBook_[rec.filedGroup], &rec);
    // A bill that left a book changes that book's bills too; it is rare, so all count.
    if (rec.k == "bill" && rec.filedGroup != 0)
      for (auto& [book, version] : billsVersion_) version = nextBillsVersion_++;
    auto& recs = kindBook_[id];
    recs.insert(std::upper_bound(recs.begin(), recs.end(), &rec, bySeq), &rec);
    rec.filedGroup = id;
  }
  if (rec.k == "bill") billsVersion_[rec.book] = nextBillsVersion_++;
  // A party's figures depend on its own record too ("due_days"), and every amount on the
  // decimals of its book's currency.
  if (rec.k == "party")
    if (auto it = byParty_.find(rec.uid); it != byParty_.end()) it->second.status.reset();
  if (rec.k == "book") forgetStatuses();

  if (rec.k == "entry") {
    std::string bill = rec.s(keys::bill);
    if (bill != rec.filedBill) {
      if (!rec.filedBill.empty()) std::erase(byBill_[rec.filedBill], &rec);
      if (!bill.empty()) byBill_[bill].push_back(&rec);
      rec.filedBill = std::move(bill);
    }
  }

  auto& groups = rec.k == "stock" ? byItem_ : byParty_;
  std::string key = groupKeyOf(rec);
  if (!rec.filedUnder.empty() && rec.filedUnder != key) unfileFromGroup(groups, rec);
  if (!key.empty()) {
    Group& group = groups[key];
    if (rec.filedUnder != key) group.recs.push_back(&rec);
    group.sorted = false;
    group.status.reset();
  }
  rec.filedUnder = std::move(key);
}

const std::vector<Rec*>& RecordIndex::ofKind(std::string_view kind, std::string_view book) const {
  std::string key(kind);
  key += '\x1f';
  key += book;
  const auto it = kindBookIds_.find(key);
  return it == kindBookIds_.end() ? kNoRecs : kindBook_[it->second];
}

const std::vector<const Rec*>& RecordIndex::entriesOf(std::string_view party) {
  const auto it = byParty_.find(std::string(party));
  if (it == byParty_.end()) return kNoConstRecs;
  Group& group = it->second;
  if (!group.sorted) {
    std::stable_sort(group.recs.begin(), group.recs.end(),
                     [](const Rec* a, const Rec* b) { return _byDate(*a, *b); });
    group.sorted = true;
  }
  return group.recs;
}

std::optional<PartyStatus>& RecordIndex::statusSlot(std::string_view party) {
  return byParty_[std::string(party)].status;
}

void RecordIndex::forgetStatuses() {
  for (auto& [party, group] : byParty_) group.status.reset();
}

const std::vector<const Rec*>& RecordIndex::stockMovesOf(std::string_view item) {
  const auto it = byItem_.find(std::string(item));
  if (it == byItem_.end()) return kNoConstRecs;
  Group& group = it->second;
  if (!group.sorted) {
    // Newest date first; one day's movements keep the order they were made in.
    std::stable_sort(group.recs.begin(), group.recs.end(), bySeq);
    std::stable_sort(group.recs.begin(), group.recs.end(), [](const Rec* a, const Rec* b) {
      std::string sa, sb;
      return textView(*a, keys::date, sa) > textView(*b, keys::date, sb);
    });
    group.sorted = true;
  }
  return group.recs;
}

const std::vector<Rec*>& RecordIndex::entriesOfBill(std::string_view bill) const {
  const auto it = byBill_.find(std::string(bill));
  return it == byBill_.end() ? kNoRecs : it->second;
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

std::uint64_t RecordIndex::billsVersion(std::string_view book) const {
  const auto it = billsVersion_.find(std::string(book));
  return it == billsVersion_.end() ? 0 : it->second;
}

}  // namespace vk
