// Recurring rules: entries written weekly or monthly, dated on their own days.
#include "core/khata/recurring.h"

#include "core/base/text.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// Caps how many entries one rule can write in a single run. A rule whose next date lies far in the
// past is caught up over several runs, because its next date is saved where the run stopped.
constexpr int kMaxEntriesPerRun = 120;

}  // namespace

// Each call starts from the date it is given, so a monthly rule first dated the 31st is on the
// 28th from its second entry on. For a December date the month wraps to January of the following
// year.
Date nextRepetition(Date day, std::string_view every) {
  if (every == "week") return day.plusDays(7);
  const int year = day.month() == 12 ? day.year() + 1 : day.year();
  const unsigned month = day.month() == 12 ? 1 : day.month() + 1;
  return Date::fromCivil(year, month, std::min(day.day(), 28u));
}

std::string Ledger::addRule(std::int64_t amountMinor, std::string_view every, Date first,
                            std::string_view note, std::string_view party, std::string_view type) {
  // The amount is kept as text with the open book's currency decimals. The next date starts at the
  // first date, and the rule starts active. With no book open, the book id is empty.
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
  // Deleted rules are left out; inactive ones are kept.
  for (const Rec* rec : index_.ofKind("recurring", bookUid))
    if (!rec->del) rules.push_back(rec);
  return rules;
}

int Ledger::runRecurring() {
  const Date day = today();
  int total = 0;
  // Rules of every book are run, not only the open one's; each entry goes into its rule's own
  // book.
  for (Rec* rule : index_.allOfKind("recurring")) {
    if (rule->del) continue;
    const Value* active = rule->data.find(keys::active);
    const auto next = parseYmd(rule->data.find(keys::next));
    // A missing active flag counts as active. A rule whose next date cannot be read is skipped.
    if ((active && active->isFalse()) || !next) continue;
    const std::string note = rule->s(keys::note);
    const std::string every = rule->s(keys::every);
    Date n = *next;
    int written = 0;
    // Writes one entry for each due date up to and including today. Example: a weekly rule due on
    // the 1st, run on the 20th, writes entries dated the 1st, 8th and 15th and leaves next on the
    // 22nd.
    for (; n <= day && written < kMaxEntriesPerRun; ++written) {
      _put("entry", rule->book,
           {{keys::party, rule->s(keys::party)},
            {keys::type, rule->s(keys::type, "gave")},
            {keys::amount, rule->s(keys::amount)},
            {keys::date, ymd(n)},
            {keys::note, note.empty() ? std::string("Recurring") : note},
            {keys::rule, rule->uid}});
      n = nextRepetition(n, every);
    }
    // The next date is written back only when entries were made, so a rule that is not yet due is
    // not touched.
    if (written > 0) {
      rule->data.set(keys::next, ymd(n));
      _touch(*rule);
      total += written;
    }
  }
  // The change notice goes out once for the whole run, not once per rule or per entry.
  if (total > 0) _changed();
  return total;
}

}  // namespace vk
