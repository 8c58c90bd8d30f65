// Parties, khata entries and what the khata derives from them: balances, overdue credit,
// totals, collections, ageing and the cashbook.
#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// "due_days" as a whole number; anything else counts as 0.
std::int64_t wholeNumber(std::string_view text) {
  // from_chars takes an optional minus and must consume the whole trimmed text: "30" is 30, while
  // "30 days" and "" are 0.
  text = trimmed(text);
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}

bool dateWithin(const Rec& rec, const std::string& from, const std::string& to) {
  // Read in place when it is text, as nearly every date is: no copy per entry.
  const Value* value = rec.data.find(keys::date);
  if (const std::string* text = value ? value->string() : nullptr)
    return *text >= from && *text <= to;
  // A date stored as another kind is read through its text.
  const std::string date = rec.s(keys::date);
  return date >= from && date <= to;
}

}  // namespace

std::vector<const Rec*> Ledger::currentBookRecords(std::string_view kind) const {
  std::vector<const Rec*> out;
  if (!cur_) return out;
  // Only the current book's records of the kind, with deleted ones left out.
  for (const Rec* rec : index_.ofKind(kind, *cur_))
    if (!rec->del) out.push_back(rec);
  return out;
}

std::vector<const Rec*> Ledger::parties() const {
  return currentBookRecords("party");
}

std::string Ledger::addParty(std::string_view name, std::string_view phone, std::string_view type,
                             const Object& extra, std::int64_t openingMinor) {
  const std::string bookUid = cur_.value_or("");
  Object data;
  data.append(keys::name, trim(name));
  data.append(keys::phone, trim(phone));
  data.append(keys::type, type);
  for (const Member& m : extra) data.set(m.key, m.value);
  const std::string uid = _put("party", bookUid, std::move(data)).uid;
  // A positive opening balance is recorded as a "gave" entry and a negative one as "got", both
  // with a positive amount dated today.
  if (openingMinor != 0) {
    // The most negative amount has no positive twin: it owes as much as the most positive.
    const std::int64_t magnitude = openingMinor < 0 ? clampedNegation(openingMinor) : openingMinor;
    _put("entry", bookUid,
         {{keys::party, uid},
          {keys::type, openingMinor > 0 ? "gave" : "got"},
          {keys::amount, minorToStr(magnitude, currency().decimals)},
          {keys::date, ymd(today())},
          {keys::note, "Opening balance"}});
  }
  // One change notice covers the party and its opening entry.
  _changed();
  return uid;
}

std::string Ledger::addEntry(std::int64_t amountMinor, std::string_view note,
                             std::optional<std::string_view> party, std::string_view type,
                             const EntryOptions& options) {
  Object data;
  if (party) data.append(keys::party, *party);
  data.append(keys::type, type);
  data.append(keys::amount, minorToStr(amountMinor, currency().decimals));
  data.append(keys::date, ymd(options.date.value_or(today())));
  // A note that is blank after trimming is not stored.
  if (const std::string trimmedNote = trim(note); !trimmedNote.empty())
    data.append(keys::note, trimmedNote);
  if (options.due) data.append(keys::due, *options.due);
  if (!options.mode.empty()) data.append(keys::mode, options.mode);
  if (!options.category.empty()) data.append(keys::category, options.category);
  const std::string uid = _put("entry", cur_.value_or(""), std::move(data)).uid;
  _changed();
  return uid;
}

const std::vector<const Rec*>& Ledger::entriesOf(std::string_view party) {
  return index_.entriesOf(party);
}

std::int64_t Ledger::amountOf(const Rec& entry) const {
  // The amount is read with the decimals of the entry's own book, not of the current one.
  return toMinor(entry.data.find(keys::amount), currencyFor(entry.book).decimals);
}

// Each party's status with the index stamp it was worked out under.
struct StatusCache {
  // stamp is empty in a new slot, so the first lookup of a party always computes its status.
  struct Slot {
    std::optional<std::uint64_t> stamp;
    PartyStatus status;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> slots;
};

PartyStatus Ledger::status(std::string_view party) {
  const Date day = today();
  // Statuses depend on today, so they are not reused across a change of day.
  if (statusDay_ != day) {
    index_.forgetStatuses();  // undated entries count as today
    statusDay_ = day;
  }
  if (!statusCache_) statusCache_ = std::make_shared<StatusCache>();
  auto slot = statusCache_->slots.find(party);
  if (slot == statusCache_->slots.end())
    slot = statusCache_->slots.emplace(std::string(party), StatusCache::Slot{}).first;
  const std::uint64_t stamp = index_.partyStamp(party);
  // The status is recomputed only when the index's stamp for the party has moved since the slot
  // was filled.
  if (slot->second.stamp != stamp) {
    slot->second.status = _computeStatus(party);
    slot->second.stamp = stamp;
  }
  return slot->second.status;
}

PartyStatus Ledger::_computeStatus(std::string_view party) {
  struct Credit {
    Date date;
    std::int64_t remaining;
    Date due;
  };
  const Rec* partyRec = get(party);
  // A party that no longer exists has no due days.
  const std::int64_t dueDays = partyRec ? wholeNumber(partyRec->s(keys::dueDays)) : 0;
  const Date day = today();

  PartyStatus status;
  WideSum balance, paid;
  std::vector<Credit> credits;
  for (const Rec* entry : entriesOf(party)) {
    const std::int64_t amount = amountOf(*entry);
    // An entry without a readable date counts as dated today.
    const Date date = parseYmd(entry->data.find(keys::date)).value_or(day);
    const std::string type = entry->s(keys::type);
    if (type == "gave") {
      Date due = date;
      // An entry's own due date wins. Otherwise the party's due days are added, capped at
      // 1,000,000 to fit 32 bits. With fewer than 1 day, the credit is due on the day it was
      // given.
      if (const auto explicitDue = parseYmd(entry->data.find(keys::due))) {
        due = *explicitDue;
      } else if (dueDays >= 1) {
        due = date.plusDays(std::int32_t(std::min<std::int64_t>(dueDays, 1'000'000)));
      }
      credits.push_back({date, amount, due});
      balance += amount;
    } else if (type == "got") {
      balance -= amount;
      paid += amount;
    }
    // Every entry, whatever its type, moves lastDate, so it ends on the last entry the index
    // lists.
    status.lastDate = date;
  }
  status.balance = balance.value();
  // Payments settle the oldest credits first, whenever they were made.
  for (Credit& credit : credits) {
    // Credits of 500 then 300 with 600 paid: the first is settled and 100 goes to the second,
    // leaving 200, so oldest and due come from the second. When every credit is settled, both stay
    // unset.
    const std::int64_t settled = std::min(paid.value(), credit.remaining);
    paid -= settled;
    credit.remaining = clampedDifference(credit.remaining, settled);  // a stored amount may be < 0
    if (credit.remaining > 0) {
      status.oldest = credit.date;
      status.due = credit.due;
      break;
    }
  }
  return status;
}

KhataTotals Ledger::totals() {
  KhataTotals totals;
  WideSum toGet, toGive;
  for (const Rec* party : parties()) {
    const std::int64_t balance = status(party->uid).balance;
    // A party with a zero balance counts in neither total.
    if (balance > 0) {
      toGet += balance;
      ++totals.partiesToGet;
    } else if (balance < 0) {
      // Amounts owed to parties are summed as positive numbers.
      toGive -= balance;
    }
  }
  totals.toGet = toGet.value();
  totals.toGive = toGive.value();
  return totals;
}

std::int64_t Ledger::collected(Date from, Date to) const {
  const std::string f = ymd(from), t = ymd(to);
  WideSum sum;
  if (!cur_) return 0;
  for (const Rec* entry : index_.ofKind("entry", *cur_)) {
    // The date first: it turns most entries away without reading their party.
    if (entry->del || !dateWithin(*entry, f, t) || entry->s(keys::type) != "got") continue;
    const std::string party = entry->s(keys::party);
    // Entries without a party are not counted.
    if (party.empty()) continue;
    // A party that no longer exists still paid; only suppliers' money is not collected.
    const Rec* partyRec = get(party);
    if (partyRec && partyRec->s(keys::type) == "supplier") continue;
    sum += amountOf(*entry);
  }
  return sum.value();
}

std::array<std::int64_t, 5> Ledger::ageing() {
  std::array<WideSum, 5> buckets{};
  const Date day = today();
  for (const Rec* party : parties()) {
    const PartyStatus s = status(party->uid);
    // Only parties that owe and have an unsettled credit are aged.
    if (s.balance <= 0 || !s.oldest) continue;
    const std::int32_t days = daysBetween(*s.oldest, day);
    // Buckets by days since the oldest unsettled credit: up to 30, 31–60, 61–90, 91–180 and above
    // 180; a credit dated in the future lands in the first. The whole balance goes to one bucket:
    // owing 1000 since 45 days ago adds 1000 to the second.
    const int bucket = days <= 30 ? 0 : days <= 60 ? 1 : days <= 90 ? 2 : days <= 180 ? 3 : 4;
    buckets[std::size_t(bucket)] += s.balance;
  }
  std::array<std::int64_t, 5> sums{};
  for (std::size_t i = 0; i < buckets.size(); ++i) sums[i] = buckets[i].value();
  return sums;
}

std::vector<const Rec*> Ledger::cashEntries() const {
  if (!cur_) return {};
  return index_.cashEntriesOf(*cur_);
}

std::int64_t Ledger::cashBalance(Date day) const {
  return cashBalance(day, cashEntries());
}

// Takes the list, so a caller that already holds the cash entries does not fetch them again;
// entries dated after the day are left out.
std::int64_t Ledger::cashBalance(Date day, const std::vector<const Rec*>& cash) const {
  const std::string last = ymd(day);
  WideSum balance;
  for (const Rec* entry : cash) {
    if (entry->s(keys::date) > last) continue;
    if (entry->s(keys::type) == "in") {
      balance += amountOf(*entry);
    } else {
      // Any type other than "in" is taken as money out.
      balance -= amountOf(*entry);
    }
  }
  return balance.value();
}

}  // namespace vk
