#include "core/khata/period_figures.h"

#include <algorithm>
#include <string>

#include "core/base/wide_sum.h"
#include "core/khata/party_status.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// The entry's date as text, read in place when it is text (nearly always): these loops run
// over every entry of a five-year khata.
std::string_view dateText(const Rec& entry, std::string& scratch) {
  const Value* value = entry.data.find(keys::date);
  if (const std::string* text = value ? value->string() : nullptr) return *text;
  scratch = entry.s(keys::date);
  return scratch;
}

bool isType(const Rec& entry, std::string_view type) {
  const Value* value = entry.data.find(keys::type);
  const std::string* text = value ? value->string() : nullptr;
  return text ? *text == type : entry.s(keys::type) == type;
}

bool isCash(const Rec& entry) {
  const Value* party = entry.data.find(keys::party);
  if (!party || party->isNull()) return true;
  const std::string* text = party->string();
  return text ? text->empty() : entry.s(keys::party).empty();
}

}  // namespace

KhataPeriodFigures khataPeriodFigures(Ledger& ledger, DateRange period) {
  const std::string first = ymd(period.first), last = ymd(period.last);
  std::string scratch;
  WideSum given, collected, cashIn, cashOut;

  for (const Rec* party : ledger.parties()) {
    if (party->s(keys::type) == "supplier") continue;
    // A party's entries are in date order: only the period's stretch is read.
    const auto& entries = ledger.entriesOf(party->uid);
    auto it = std::partition_point(entries.begin(), entries.end(), [&](const Rec* entry) {
      return dateText(*entry, scratch) < first;
    });
    for (; it != entries.end() && dateText(**it, scratch) <= last; ++it)
      (isType(**it, "gave") ? given : collected) += ledger.amountOf(**it);
  }
  // The cashbook's entries are those without a party. One pass over the store finds the
  // period's among them without gathering and sorting all of them as cashEntries() does: the
  // whole cashbook of a five-year shop costs that ten times over.
  const std::optional<std::string>& book = ledger.cur();
  ledger.forEach([&](const Rec& rec) {
    if (rec.del || rec.k != "entry" || !book || rec.book != *book || !isCash(rec)) return;
    const std::string_view date = dateText(rec, scratch);
    if (date < first || date > last) return;
    (isType(rec, "in") ? cashIn : cashOut) += ledger.amountOf(rec);
  });
  return {given.value(), collected.value(), cashIn.value(), cashOut.value()};
}

std::vector<Debtor> topDebtors(Ledger& ledger, std::size_t limit) {
  const Date today = ledger.today();
  std::vector<Debtor> owing;
  for (const Rec* party : ledger.parties()) {
    const PartyStatus status = ledger.status(party->uid);
    if (status.balance > 0) owing.push_back({party, status.balance, status.overdueDays(today)});
  }
  std::stable_sort(owing.begin(), owing.end(),
                   [](const Debtor& a, const Debtor& b) { return a.balance > b.balance; });
  if (owing.size() > limit) owing.resize(limit);
  return owing;
}

}  // namespace vk
