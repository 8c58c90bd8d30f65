// Saving bills into the khata: the bill record, and the entries it implies, rewritten in place
// on every save so a bill never leaves stale or duplicate entries behind.
#include <algorithm>

#include "core/billing/bill_calc.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// One khata entry a bill implies: its entry type, its amount in minor units, its note, and whether
// it takes the bill's payment mode and due date.
struct WantedEntry {
  std::string type;
  std::int64_t amount;
  std::string note;
  bool withMode;
  bool withDue;
};

// The entries a bill implies, in order, before dropping those of no amount.
std::vector<WantedEntry> wantedEntries(std::string_view type, bool hasParty, std::int64_t total,
                                       std::int64_t paid, const std::string& no) {
  // A sale with no party is one cash "in" of the total. With a party, it is the total given on
  // credit, carrying the due date, plus the paid part got back. For example, total 50000 and paid
  // 20000 give "gave" 50000 and "got" 20000.
  if (type == "sale") {
    if (!hasParty) return {{"in", total, "Invoice " + no, true, false}};
    return {{"gave", total, "Invoice " + no, false, true},
            {"got", paid, "Paid against " + no, true, false}};
  }
  if (type == "purchase") {
    if (!hasParty) return {{"out", total, "Purchase bill " + no, true, false}};
    return {{"got", total, "Purchase bill " + no, false, false},
            {"gave", paid, "Paid against " + no, true, false}};
  }
  // Any type other than sale or purchase is handled as a credit note. With no party it is one
  // "out": the paid amount when any was paid, else the total. For example, total 50000 and paid 0
  // give "out" 50000, while paid 20000 gives "out" 20000.
  if (!hasParty) return {{"out", paid >= 1 ? paid : total, "Credit note " + no, true, false}};
  return {{"got", total, "Credit note " + no, false, false},
          {"gave", paid, "Refund against " + no, true, false}};
}

}  // namespace

// Without a book this uses the open book, or "" when none is open. The type filter compares the
// bill's type text exactly.
std::vector<const Rec*> Ledger::bills(std::optional<std::string_view> book,
                                      std::optional<std::string_view> type) {
  const std::string bookUid = book ? std::string(*book) : cur_.value_or("");
  std::vector<const Rec*> all = index_.billsOf(bookUid);
  if (!type) return all;
  std::vector<const Rec*> ofType;
  for (const Rec* bill : all)
    if (bill->s(keys::type) == *type) ofType.push_back(bill);
  return ofType;
}

// Bills of every type are passed, because nextBillNo itself keeps only those of the asked type's
// prefix.
std::string Ledger::nextNo(std::string_view type) {
  std::vector<const Object*> data;
  for (const Rec* bill : bills()) data.push_back(&bill->data);
  return nextBillNo(data, type);
}

std::string Ledger::saveBill(const Object& data, std::optional<std::string_view> uid) {
  const std::string bookUid = cur_.value_or("");
  const int decimals = currencyFor().decimals;

  // A uid that is not in the store also creates a new bill, and the uid returned is that new one.
  Rec* bill = uid ? getMutable(*uid) : nullptr;
  if (!bill) {
    bill = &_put("bill", bookUid, data);
  } else {
    // This is a merge: members present in `data` overwrite, and members it lacks keep their stored
    // values.
    for (const Member& m : data) bill->data.set(m.key, m.value);
    _touch(*bill);
  }

  // Totals come from the merged record, so a save that sends only some members is still computed
  // over all the bill's lines.
  const std::int64_t total = billTotals(bill->data, decimals).total;
  // Paid is capped at the total: paid 60000 against a total of 50000 counts as 50000.
  const std::int64_t paid = std::min(toMinor(bill->data.find(keys::paid), decimals), total);
  const std::string party = bill->s(keys::party);
  const std::string type = bill->s(keys::type, "sale");
  const std::string no = bill->s(keys::no);
  const std::string date = bill->s(keys::date);
  const std::string mode = bill->s(keys::mode);
  const Value* dueValue = bill->data.find(keys::due);
  // A due date that is not text is ignored, as if absent.
  const std::string due = dueValue && dueValue->isString() ? *dueValue->string() : "";

  std::vector<Object> wanted;
  for (const WantedEntry& w : wantedEntries(type, !party.empty(), total, paid, no)) {
    // Zero amounts are dropped, so an unpaid sale to a party leaves only its "gave" entry.
    if (w.amount <= 0) continue;
    Object entry;
    if (!party.empty()) entry.append(keys::party, party);
    entry.append(keys::type, w.type);
    entry.append(keys::amount, minorToStr(w.amount, decimals));
    entry.append(keys::date, date);
    entry.append(keys::note, w.note);
    if (w.withMode && !mode.empty()) entry.append(keys::mode, mode);
    if (w.withDue && !due.empty()) entry.append(keys::due, due);
    // This back-link is what entriesOfBill finds on the bill's next save.
    entry.append(keys::bill, bill->uid);
    // Only entries with no party get a category: "in" gets Sales, and any other type gets
    // Purchase.
    if (party.empty()) entry.append(keys::category, w.type == "in" ? "Sales" : "Purchase");
    wanted.push_back(std::move(entry));
  }

  // Sorting by uid pairs the i-th wanted entry with the same stored entry on every save. Entries
  // deleted earlier are included, so a later save can revive them instead of adding new ones.
  std::vector<Rec*> existing = index_.entriesOfBill(bill->uid);
  std::sort(existing.begin(), existing.end(),
            [](const Rec* a, const Rec* b) { return a->uid < b->uid; });
  const std::string billUid = bill->uid;
  for (std::size_t i = 0; i < std::max(wanted.size(), existing.size()); ++i) {
    if (i < wanted.size() && i < existing.size()) {
      Rec& entry = *existing[i];
      Object data = wanted[i];
      // The stored entry's "by" stamp is kept, because the freshly built entry has none.
      if (const Value* by = entry.data.find(keys::by)) data.set(keys::by, *by);
      entry.data = std::move(data);
      entry.del = false;
      // Entries follow the open book, so a bill saved while another book is open moves its entries
      // into that book.
      entry.book = bookUid;
      _touch(entry);
    } else if (i < wanted.size()) {
      _put("entry", bookUid, std::move(wanted[i]));
    } else if (!existing[i]->del) {
      existing[i]->del = true;
      _touch(*existing[i]);
    }
  }
  // Listeners are told once, after the bill and all its entries are written.
  _changed();
  return billUid;
}

}  // namespace vk
