/*
 * Keeps each record filed in buckets by kind and book, by bill, and in per-party, per-book cash
 * and per-item groups, and keeps the bucket ids on the record itself so file() moves only that
 * record after an edit. Text keys map to small ids through the Ids maps; slot 0 of every deque is
 * a placeholder, so id 0 means "filed nowhere". A change marks its group unsorted, gives it a new
 * stamp and drops its cached stock; readers sort on demand. The bill order and per-item line
 * quantities are built on the first billsOf() or addBillLines() call and then kept current by
 * file() and unfile().
 */
#include "core/store/record_index.h"

#include <algorithm>

#include "core/store/keys.h"

namespace vk {
namespace {

// Returned by reference when a key has no bucket, so callers always get a valid empty vector.
const std::vector<Rec*> kNoRecs;
const std::vector<const Rec*> kNoConstRecs;

// A field as text without copying when it is one; other values are written into scratch.
std::string_view textView(const Rec& rec, Key key, std::string& scratch) {
  // An absent or null field reads as empty text; a string field is viewed in place, so the view
  // lasts only while the record's data stays unchanged.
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
  // The view stays valid only until the next call on the same thread. The separator keeps kind "a"
  // with book "bc" apart from kind "ab" with book "c".
  thread_local std::string key;
  key.assign(kind);
  key += '\x1f';
  key += book;
  return key;
}

}  // namespace

bool _byDate(const Rec& a, const Rec& b) {
  // Two buffers, because both sides may need converting at the same time.
  std::string sa, sb;
  const int c = textView(a, keys::date, sa).compare(textView(b, keys::date, sb));
  if (c != 0) return c < 0;
  if (a.ts != b.ts) return a.ts < b.ts;
  return a.seq < b.seq;  // so the order never depends on the history of the index
}

// Keeps lastStamp_ and then raises the floor above it, so no stamp handed out after clear() equals
// one handed out before.
void RecordIndex::clear() {
  const std::uint64_t lastStamp = lastStamp_;
  *this = RecordIndex();
  lastStamp_ = lastStamp;
  forgetStatuses();
}

void RecordIndex::changed(Group& group) {
  group.sorted = false;
  group.stamp = ++lastStamp_;
  group.onHand.reset();
}

// A result of 0 means absent, which is safe because findOrAdd never hands out id 0.
std::uint32_t RecordIndex::find(const Ids& ids, std::string_view key) {
  const auto it = ids.find(key);
  return it == ids.end() ? 0 : it->second;
}

template <typename Slots>
std::uint32_t RecordIndex::findOrAdd(Ids& ids, Slots& slots, std::string_view key) {
  if (const std::uint32_t id = find(ids, key)) return id;
  // The new id is the slot count before adding, so the first real id is 1. Adding to a std::deque
  // leaves references to the existing slots valid.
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
    changed(group);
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
  if (rec.k == "bill") unfileBill(rec);
}

// Date and number descend as text and seq ascends; the set and map therefore keep distinct bills
// apart as long as their seqs differ. For example, number "9" lists before "10", because "9" >
// "10" as text.
bool RecordIndex::NewestFirst::operator()(const BillKey& a, const BillKey& b) const {
  if (const int c = a.date.compare(b.date); c != 0) return c > 0;
  if (const int c = a.no.compare(b.no); c != 0) return c > 0;
  return a.seq < b.seq;
}

void RecordIndex::ensureBillIndex() {
  if (billIndexBuilt_) return;
  // The flag is set first because fileBill() does nothing until it is set.
  billIndexBuilt_ = true;
  for (const Rec* bill : allOfKind("bill")) fileBill(*bill);
}

void RecordIndex::unfileBill(const Rec& bill) {
  if (!billIndexBuilt_) return;
  // Uses the stored key rather than the bill's current data, which may have changed since the bill
  // was filed.
  const auto filed = billKeys_.find(&bill);
  if (filed == billKeys_.end()) return;
  const BillKey& key = filed->second;
  // The bill's book may have changed since it was filed; books are few.
  for (auto& [book, order] : billOrder_) order.erase(key);
  for (const std::string& item : billItems_[&bill]) {
    if (auto lines = itemLines_.find(item); lines != itemLines_.end()) lines->second.erase(key);
    // Each item the bill named loses its cached stock.
    itemChanged(item);
  }
  billItems_.erase(&bill);
  billKeys_.erase(filed);
}

void RecordIndex::fileBill(const Rec& bill) {
  if (!billIndexBuilt_) return;
  // Refiling replaces the old entry, and a deleted bill stays out.
  unfileBill(bill);
  if (bill.del) return;
  BillKey key{bill.s(keys::date), bill.s(keys::no), bill.seq, &bill};
  billOrder_[bill.book].insert(key);
  const Value* lines = bill.data.find(keys::lines);
  if (lines && lines->array()) {
    // A missing type counts as a sale. A sale line of qty 3 is stored as -3, and a line of any
    // other type as +3.
    const bool sale = bill.s(keys::type, "sale") == "sale";
    std::vector<std::string>& items = billItems_[&bill];
    for (const Value& value : *lines->array()) {
      const Object* line = value.object();
      if (!line) continue;
      const Value* item = line->find(keys::item);
      if (!item || item->isNull()) continue;
      std::string uid = item->text();
      if (uid.empty()) continue;
      const double qty = numberOf(*line, keys::qty);
      // Several lines for the same item in one bill append to the same vector.
      itemLines_[uid][key].push_back(sale ? -qty : qty);
      // Items are listed once per bill, so unfileBill() touches each item only once.
      if (std::find(items.begin(), items.end(), uid) == items.end()) {
        itemChanged(uid);
        items.push_back(std::move(uid));
      }
    }
  }
  billKeys_.emplace(&bill, std::move(key));
}

std::vector<const Rec*> RecordIndex::billsOf(std::string_view book) {
  ensureBillIndex();
  std::vector<const Rec*> bills;
  const auto order = billOrder_.find(book);
  if (order == billOrder_.end()) return bills;
  bills.reserve(order->second.size());
  for (const BillKey& key : order->second) bills.push_back(key.bill);
  return bills;
}

// itemLines_ is keyed by item uid across every book, hence the book check below. The map iterates
// in NewestFirst order.
double RecordIndex::addBillLines(const Rec& item, double onHand) {
  ensureBillIndex();
  const auto lines = itemLines_.find(item.uid);
  if (lines == itemLines_.end()) return onHand;
  for (const auto& [key, quantities] : lines->second) {
    if (key.bill->book != item.book) continue;  // a line in another book's bill does not count
    for (double qty : quantities) onHand += qty;
  }
  return onHand;
}

void RecordIndex::file(Rec& rec) {
  // By kind and book: moves only when one of them changed.
  const std::uint32_t kindBook = findOrAdd(kindBookIds_, kindBook_, kindBookKey(rec.k, rec.book));
  if (kindBook != rec.filedKindBook) {
    if (rec.filedKindBook != 0) std::erase(kindBook_[rec.filedKindBook], &rec);
    auto& recs = kindBook_[kindBook];
    // upper_bound by seq keeps the bucket in insertion order even when a record moves back into
    // it. Deleted records stay in the bucket.
    recs.insert(std::upper_bound(recs.begin(), recs.end(), &rec, bySeq), &rec);
    rec.filedKindBook = kindBook;
  }

  if (rec.k == "bill") {
    fileBill(rec);
  } else if (rec.k == "party") {
    // A party's figures depend on its own record too ("due_days").
    if (Group* group = groupOf(partyIds_, rec.uid)) group->stamp = ++lastStamp_;
  } else if (rec.k == "item") {
    itemChanged(rec.uid);  // its opening stock may have changed
  } else if (rec.k == "book") {
    // Every amount reads with the decimals of its book's currency.
    forgetStatuses();
  }

  // Shared by both lookups below; each view is used before the next lookup overwrites the buffer.
  std::string scratch;
  if (rec.k == "entry") {
    const std::string_view bill = textView(rec, keys::bill, scratch);
    // Entries stay filed by bill even when deleted; an empty bill text files nowhere.
    const std::uint32_t billId = bill.empty() ? 0 : findOrAdd(billIds_, bills_, bill);
    if (billId != rec.filedBill) {
      if (rec.filedBill) std::erase(bills_[rec.filedBill], &rec);
      if (billId) bills_[billId].push_back(&rec);
      rec.filedBill = billId;
    }
  }

  // Live entries by party (cash entries by book), live stock movements by item.
  std::uint32_t groupId = 0;
  // Deleted records and other kinds keep groupId 0, which takes them out of any group.
  if (!rec.del && (rec.k == "entry" || rec.k == "stock")) {
    const bool entry = rec.k == "entry";
    const std::string_view key = textView(rec, entry ? keys::party : keys::item, scratch);
    if (!key.empty()) {
      // Parties and items draw from the same groups_ but through separate id maps, so equal uids
      // get different groups.
      groupId = findOrAdd(entry ? partyIds_ : itemIds_, groups_, key);
    } else if (entry) {
      groupId = findOrAdd(cashIds_, groups_, rec.book);
    }
  }
  if (groupId != rec.filedGroup && rec.filedGroup) {
    Group& left = groups_[rec.filedGroup];
    std::erase(left.recs, &rec);
    changed(left);
  }
  if (groupId) {
    Group& group = groups_[groupId];
    if (groupId != rec.filedGroup) group.recs.push_back(&rec);
    // Even when the record stays in its group, its date may have changed, so the group is
    // re-sorted and re-stamped.
    changed(group);
  }
  rec.filedGroup = groupId;
}

const std::vector<Rec*>& RecordIndex::ofKind(std::string_view kind, std::string_view book) const {
  const std::uint32_t id = find(kindBookIds_, kindBookKey(kind, book));
  return id ? kindBook_[id] : kNoRecs;
}

// Scans every kind-and-book key, then sorts by seq to merge the books into insertion order.
std::vector<Rec*> RecordIndex::allOfKind(std::string_view kind) const {
  std::vector<Rec*> all;
  const std::string prefix = std::string(kind) + '\x1f';
  for (const auto& [key, id] : kindBookIds_)
    if (key.compare(0, prefix.size(), prefix) == 0)
      all.insert(all.end(), kindBook_[id].begin(), kindBook_[id].end());
  std::sort(all.begin(), all.end(), bySeq);
  return all;
}

const std::vector<const Rec*>& RecordIndex::sortedByDate(Group& group) {
  if (!group.sorted) {
    // _byDate ends on seq, so the result is fully determined even with std::sort.
    std::sort(group.recs.begin(), group.recs.end(),
              [](const Rec* a, const Rec* b) { return _byDate(*a, *b); });
    group.sorted = true;
  }
  return group.recs;
}

const std::vector<const Rec*>& RecordIndex::entriesOf(std::string_view party) {
  Group* group = groupOf(partyIds_, party);
  return group ? sortedByDate(*group) : kNoConstRecs;
}

const std::vector<const Rec*>& RecordIndex::cashEntriesOf(std::string_view book) const {
  const std::uint32_t id = find(cashIds_, book);
  // groups_ is mutable, so this const reader may sort.
  return id ? sortedByDate(groups_[id]) : kNoConstRecs;
}

std::uint64_t RecordIndex::partyStamp(std::string_view party) {
  // Creates an empty group for an unknown party so its stamp can move later. For example, with a
  // group stamp of 5 and a floor of 9 the result is 9; after one edit to its entries the group
  // stamp becomes 10, and so does the result.
  return std::max(groups_[findOrAdd(partyIds_, groups_, party)].stamp, stampFloor_);
}

void RecordIndex::forgetStatuses() {
  stampFloor_ = ++lastStamp_;
}

void RecordIndex::itemChanged(std::string_view item) {
  // With no group, nothing has been cached.
  if (Group* group = groupOf(itemIds_, item)) group->onHand.reset();
}

std::optional<double>& RecordIndex::stockSlot(std::string_view item) {
  // Creates the group if needed; the returned reference stays valid because groups_ is a deque.
  return groups_[findOrAdd(itemIds_, groups_, item)].onHand;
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

}  // namespace vk
