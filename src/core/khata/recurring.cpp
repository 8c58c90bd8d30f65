// Recurring rules: entries written weekly or monthly, dated on their own days.
#include "core/base/text.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

constexpr int kMaxEntriesPerRun = 120;

// The next month's date with the day held to the 28th, which every month has.
Date nextMonth(Date d) {
  const int year = d.month() == 12 ? d.year() + 1 : d.year();
  const unsigned month = d.month() == 12 ? 1 : d.month() + 1;
  return Date::fromCivil(year, month, std::min(d.day(), 28u));
}

}  // namespace

std::string Ledger::addRule(std::int64_t amountMinor, std::string_view every, Date first,
                            std::string_view note, std::string_view party, std::string_view type) {
  const std::string uid = _put("recurring", cur_.value_or(""),
                               {{keys::party, party},
                                {keys::type, type},
                                {keys::amount, minorToStr(amountMinor, currency().decimals)},
                                {keys::every, every},
                                {keys::next, ymd(first)},
                                {keys::note, trim(note)},
                                {keys::active, true}})
                              .uid;
  _changed();
  return uid;
}

std::vector<const Rec*> Ledger::recurringRules(std::string_view bookUid) const {
  std::vector<const Rec*> rules;
  for (const Rec* rec : index_.ofKind("recurring", bookUid))
    if (!rec->del) rules.push_back(rec);
  return rules;
}

int Ledger::runRecurring() {
  const Date day = today();
  int total = 0;
  for (Rec* rule : index_.allOfKind("recurring")) {
    if (rule->del) continue;
    const Value* active = rule->data.find(keys::active);
    const auto next = parseYmd(rule->data.find(keys::next));
    if ((active && active->isFalse()) || !next) continue;
    const std::string note = rule->s(keys::note);
    const bool weekly = rule->s(keys::every) == "week";
    Date n = *next;
    int written = 0;
    for (; n <= day && written < kMaxEntriesPerRun; ++written) {
      _put("entry", rule->book,
           {{keys::party, rule->s(keys::party)},
            {keys::type, rule->s(keys::type, "gave")},
            {keys::amount, rule->s(keys::amount)},
            {keys::date, ymd(n)},
            {keys::note, note.empty() ? std::string("Recurring") : note},
            {keys::rule, rule->uid}});
      n = weekly ? n.plusDays(7) : nextMonth(n);
    }
    if (written > 0) {
      rule->data.set(keys::next, ymd(n));
      _touch(*rule);
      total += written;
    }
  }
  if (total > 0) _changed();
  return total;
}

}  // namespace vk
