/*
 * Tests runRecurring, which turns recurring rules into entries for each due date up to today and
 * moves each rule's next date on. runOn sets the manual clock to a chosen day and returns the
 * dates written so far for one rule, so running the same day twice shows what carries over.
 * addRule takes an amount in minor units, a period, a first date, a note, the party and the entry
 * type.
 */
#include <gtest/gtest.h>

#include "core/khata/party_status.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

Date day(int y, unsigned m, unsigned d) {
  return Date::fromCivil(y, m, d);
}

class Recurring : public LedgerFixture {
 protected:
  void SetUp() override {
    book = ledger.addBook("Home", {}, "INR", "personal");
    party = ledger.addParty("Tutor", "", "personal");
  }
  // Runs on the given day and gives the dates of the entries the rule wrote so far.
  std::vector<std::string> runOn(Date today, const std::string& rule) {
    clock.set(std::int64_t(today.days) * 86'400'000 + 6 * 3'600'000);  // noon in Kolkata
    ledger.runRecurring();
    std::vector<std::string> dates;
    ledger.forEach([&](const Rec& r) {
      if (r.k == "entry" && r.s(keys::rule) == rule) dates.push_back(r.s(keys::date));
    });
    return dates;
  }
  std::string book, party;
};

// A weekly rule writes one entry every seven days from its first date up to today, and next points
// one week past the last entry written. A monthly rule repeats the same day of the month.
TEST_F(Recurring, WeeklyAndMonthlyRulesWriteEachDueDate) {
  const std::string weekly = ledger.addRule(50000, "week", day(2024, 3, 1), "Rent", party, "gave");
  EXPECT_EQ(runOn(day(2024, 3, 20), weekly),
            (std::vector<std::string>{"2024-03-01", "2024-03-08", "2024-03-15"}));
  EXPECT_EQ(ledger.get(weekly)->s(keys::next), "2024-03-22");

  const std::string monthly = ledger.addRule(100, "month", day(2023, 12, 15), "", party, "got");
  EXPECT_EQ(runOn(day(2024, 1, 20), monthly),
            (std::vector<std::string>{"2023-12-15", "2024-01-15"}));
  EXPECT_EQ(ledger.get(monthly)->s(keys::next), "2024-02-15");
}

TEST_F(Recurring, TheEntriesCarryTheRulesTextsAndCount) {
  // The first due date is today, so exactly one entry is written. The note is only spaces and
  // comes out as "Recurring".
  const std::string rule = ledger.addRule(50000, "week", day(2024, 3, 20), "  ", party, "gave");
  ledger.update(book, {{"currency", "KWD"}});
  runOn(day(2024, 3, 20), rule);
  const auto& entries = ledger.entriesOf(party);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->s(keys::note), "Recurring");
  EXPECT_EQ(entries[0]->s(keys::amount), "500.00");  // the rule's digits, whatever the currency
  EXPECT_EQ(entries[0]->s(keys::type), "gave");
  // The entry text "500.00" is read with the book's three KWD decimals, giving a balance of
  // 500000.
  EXPECT_EQ(ledger.status(party).balance, 500000);
}

// A rule started on the 31st falls to the 28th after February and stays there, even in longer
// months.
TEST_F(Recurring, AMonthlyRuleSettlesOnThe28th) {
  const std::string rule = ledger.addRule(100, "month", day(2024, 1, 31), "", party, "gave");
  EXPECT_EQ(runOn(day(2024, 4, 30), rule),
            (std::vector<std::string>{"2024-01-31", "2024-02-28", "2024-03-28", "2024-04-28"}));
}

// One run writes at most 120 entries per rule. The second run writes the remaining 101 up to
// today, and next is then one week after today.
TEST_F(Recurring, AtMost120EntriesPerRuleAndRun) {
  const std::string rule = ledger.addRule(100, "week", day(2020, 1, 1), "", party, "gave");
  EXPECT_EQ(runOn(day(2024, 3, 20), rule).size(), 120u);
  EXPECT_EQ(runOn(day(2024, 3, 20), rule).size(), 221u);  // the rest follow on the next run
  EXPECT_EQ(ledger.get(rule)->s(keys::next), "2024-03-27");
}

// A rule paused with boolean false, a deleted rule and a rule whose next date does not parse all
// write nothing. The unreadable rule is not touched, so its ts stays. The text "false" does not
// pause a rule.
TEST_F(Recurring, PausedDeletedAndUnreadableRulesWriteNothing) {
  const std::string paused = ledger.addRule(100, "week", day(2024, 3, 1), "", party, "gave");
  ledger.update(paused, {{"active", false}});
  const std::string deleted = ledger.addRule(100, "week", day(2024, 3, 1), "", party, "gave");
  ledger.deleteRecord(deleted);
  const std::string broken = ledger.addRule(100, "week", day(2024, 3, 1), "", party, "gave");
  ledger.update(broken, {{"next", "someday"}});
  const std::string textFlag = ledger.addRule(100, "week", day(2024, 3, 20), "", party, "gave");
  ledger.update(textFlag, {{"active", "false"}});  // only the literal false pauses
  const std::int64_t brokenTs = ledger.get(broken)->ts;
  int notified = 0;
  ledger.observers().subscribe([&] { ++notified; });
  EXPECT_TRUE(runOn(day(2024, 3, 20), paused).empty());
  EXPECT_EQ(ledger.get(paused)->s(keys::next), "2024-03-01");
  EXPECT_TRUE(runOn(day(2024, 3, 20), deleted).empty());
  EXPECT_EQ(ledger.get(broken)->ts, brokenTs);
  EXPECT_EQ(runOn(day(2024, 3, 20), textFlag).size(), 1u);
  notified = 0;
  // Once every due entry is written, another run returns 0 and notifies no observer.
  EXPECT_EQ(ledger.runRecurring(), 0);
  EXPECT_EQ(notified, 0);
}

// recurringRules lists rules per book, while runRecurring runs the rules of every book and writes
// each entry into its rule's book.
TEST_F(Recurring, RulesOfEveryBookRunAndAreListedPerBook) {
  const std::string rule = ledger.addRule(100, "week", day(2024, 3, 20), "", party, "gave");
  const std::string other = ledger.addBook("Shop", {}, "INR", "business");
  EXPECT_EQ(ledger.recurringRules(book).size(), 1u);
  EXPECT_TRUE(ledger.recurringRules(other).empty());
  EXPECT_EQ(runOn(day(2024, 3, 20), rule).size(), 1u);
  ledger.forEach([&](const Rec& r) {
    if (r.k == "entry") {
      EXPECT_EQ(r.book, book);
    }
  });
}

}  // namespace
}  // namespace vk
