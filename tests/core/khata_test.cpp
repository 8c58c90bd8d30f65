/*
 * Tests the party ledger figures: balances, the oldest unpaid credit, due and overdue days,
 * totals, collections, ageing and the cash book. Each test works in a fresh business book whose
 * "today" is 2024-03-20. Payments settle credits oldest first, so the oldest and due dates follow
 * from which credits remain unpaid.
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

class Khata : public LedgerFixture {
 protected:
  void SetUp() override { book = ledger.addBook("Shop", {}, "INR", "business"); }

  // Adds an entry with an amount in paise and no note, optionally with an explicit due date.
  std::string entry(const std::string& party, const char* type, std::int64_t paise, Date date,
                    std::optional<std::string> due = std::nullopt) {
    return ledger.addEntry(paise, "", party, type, {.date = date, .due = due});
  }

  std::string book;
};

TEST_F(Khata, PaymentsSettleTheOldestCreditsFirst) {
  const std::string p = ledger.addParty("Ravi", "98", "customer", {{"due_days", "7"}});
  entry(p, "gave", 50000, day(2024, 3, 1));
  entry(p, "gave", 30000, day(2024, 3, 5));
  entry(p, "got", 60000, day(2024, 3, 10));
  // The 60000 payment clears the 50000 credit of the 1st and 10000 of the 5th. That leaves 20000
  // from the 5th, due 7 days later on the 12th. On the 20th that is 8 days overdue.
  const PartyStatus s = ledger.status(p);
  EXPECT_EQ(s.balance, 20000);
  EXPECT_EQ(s.oldest, day(2024, 3, 5));
  EXPECT_EQ(s.due, day(2024, 3, 12));
  EXPECT_EQ(s.lastDate, day(2024, 3, 10));
  EXPECT_EQ(s.overdueDays(day(2024, 3, 12)), 0);
  EXPECT_EQ(s.overdueDays(day(2024, 3, 20)), 8);
}

TEST_F(Khata, DueDatesAndOverdueDays) {
  struct Case {
    const char* name;
    const char* dueDays;
    std::optional<std::string> explicitDue;
    std::optional<Date> due;
    std::int64_t overdueOn20th;
  };
  // All credits are of the 1st and measured on the 20th. With no usable period the due date is the
  // entry's own date, giving 19 overdue days. An explicit date overrides the party's period.
  const Case cases[] = {
      {"no period: due the same day", "", std::nullopt, day(2024, 3, 1), 19},
      {"a period of days", "10", std::nullopt, day(2024, 3, 11), 9},
      {"an explicit due date wins", "10", "2024-03-25", day(2024, 3, 25), 0},
      {"an unreadable period counts as none", "ten", std::nullopt, day(2024, 3, 1), 19},
  };
  for (const Case& c : cases) {
    const std::string p = ledger.addParty(c.name, "", "customer", {{"due_days", c.dueDays}});
    entry(p, "gave", 100, day(2024, 3, 1), c.explicitDue);
    const PartyStatus s = ledger.status(p);
    EXPECT_EQ(s.due, c.due) << c.name;
    EXPECT_EQ(s.overdueDays(day(2024, 3, 20)), c.overdueOn20th) << c.name;
  }
  // An edit can leave "due" as null: the period applies again.
  const std::string p = ledger.addParty("edited", "", "customer", {{"due_days", "3"}});
  const std::string e = entry(p, "gave", 100, day(2024, 3, 1), "2024-03-25");
  ledger.update(e, {{"due", nullptr}});
  // With the explicit date nulled, the 3-day period gives 1 + 3 = 4 March.
  EXPECT_EQ(ledger.status(p).due, day(2024, 3, 4));
}

TEST_F(Khata, OverpaidPartiesOweNothing) {
  const std::string p = ledger.addParty("Ravi", "", "customer");
  entry(p, "gave", 100, day(2024, 3, 1));
  entry(p, "got", 500, day(2024, 3, 2));
  const PartyStatus s = ledger.status(p);
  // A negative balance leaves no unpaid credit, so nothing is overdue.
  EXPECT_EQ(s.balance, -400);
  EXPECT_FALSE(s.oldest);
  EXPECT_EQ(s.overdueDays(day(2024, 4, 1)), 0);
}

TEST_F(Khata, OpeningBalanceMakesOneEntryEachWay) {
  // An opening of -100000 paise becomes one "got" entry of 1000.00 dated today, and 2500 becomes
  // the opposite kind. The name is stored trimmed.
  const std::string owe = ledger.addParty(" Meena ", "", "customer", {}, -100000);
  const std::string owed = ledger.addParty("Sita", "", "customer", {}, 2500);
  ASSERT_EQ(ledger.entriesOf(owe).size(), 1u);
  const Rec& e = *ledger.entriesOf(owe)[0];
  EXPECT_EQ(e.s(keys::type), "got");
  EXPECT_EQ(e.s(keys::amount), "1000.00");
  EXPECT_EQ(e.s(keys::note), "Opening balance");
  EXPECT_EQ(e.s(keys::date), "2024-03-20");
  EXPECT_EQ(ledger.status(owe).balance, -100000);
  EXPECT_EQ(ledger.status(owed).balance, 2500);
  EXPECT_EQ(ledger.get(owe)->s(keys::name), "Meena");
}

TEST_F(Khata, AddEntryWritesOnlyTheFieldsGiven) {
  const std::string p = ledger.addParty("Ravi", "", "customer");
  const std::string e = ledger.addEntry(
      12345, "  rice ", p, "gave", {.date = day(2024, 3, 5), .due = "2024-03-12", .mode = "upi"});
  const std::string cash = ledger.addEntry(500, "", std::nullopt, "in", {.category = "Sales"});
  std::vector<std::string> fields;
  for (const Member& m : ledger.get(e)->data) fields.emplace_back(m.key.name());
  // Fields appear in this fixed order and only when given. Note, date and due are written even
  // though not all came from the caller.
  EXPECT_EQ(fields,
            (std::vector<std::string>{"party", "type", "amount", "date", "note", "due", "mode"}));
  EXPECT_EQ(ledger.get(e)->s(keys::note), "rice");
  EXPECT_FALSE(ledger.get(cash)->data.contains(keys::party));
  EXPECT_FALSE(ledger.get(cash)->data.contains(keys::note));
  // A cash entry with no party and an empty note omits both fields; its date defaults to today.
  EXPECT_EQ(ledger.get(cash)->s(keys::date), "2024-03-20");
}

TEST_F(Khata, OneDaysEntriesFollowTheirTimeStamps) {
  const std::string p = ledger.addParty("Ravi", "", "customer");
  const std::string first = entry(p, "gave", 100, day(2024, 3, 5));
  clock.advance(1);
  const std::string second = entry(p, "gave", 200, day(2024, 3, 5));
  const std::string earlier = entry(p, "gave", 300, day(2024, 3, 4));
  auto order = [&] {
    std::vector<std::string> uids;
    for (const Rec* e : ledger.entriesOf(p)) uids.push_back(e->uid);
    return uids;
  };
  // Entries sort by date first, then by time stamp within the day.
  EXPECT_EQ(order(), (std::vector<std::string>{earlier, first, second}));
  clock.advance(1);
  ledger.update(first, {{"note", "edited"}});  // an edit moves it after the day's others
  EXPECT_EQ(order(), (std::vector<std::string>{earlier, second, first}));
  ledger.deleteRecord(second);
  EXPECT_EQ(order(), (std::vector<std::string>{earlier, first}));
}

TEST_F(Khata, StatusFollowsEveryKindOfChange) {
  const std::string p = ledger.addParty("Ravi", "", "customer");
  const std::string e = entry(p, "gave", 1000, day(2024, 3, 1));
  EXPECT_EQ(ledger.status(p).balance, 1000);
  // Amounts are stored as text: 1000 paise was "10.00", now "25.00" gives 2500.
  ledger.update(e, {{"amount", "25.00"}});
  EXPECT_EQ(ledger.status(p).balance, 2500);
  ledger.update(p, {{"due_days", "5"}});
  EXPECT_EQ(ledger.status(p).due, day(2024, 3, 6));
  ledger.update(book, {{"currency", "KWD"}});  // the same text now reads with 3 decimals
  // Under KWD's 3 decimals "25.00" reads as 25000 minor units.
  EXPECT_EQ(ledger.status(p).balance, 25000);
  const auto undo = ledger.deleteRecord(e);
  EXPECT_EQ(ledger.status(p).balance, 0);
  undo();
  EXPECT_EQ(ledger.status(p).balance, 25000);
  const std::string other = ledger.addParty("Sita", "", "customer");
  // Moving the entry to another party takes its amount off the first party's balance.
  ledger.update(e, {{"party", other}});
  EXPECT_EQ(ledger.status(p).balance, 0);
  EXPECT_EQ(ledger.status(other).balance, 25000);
}

TEST_F(Khata, UnreadableAmountsAndDatesDoNotBreakTheWalk) {
  const std::string p = ledger.addParty("Ravi", "", "customer");
  ledger._put("entry", book,
              {{"party", p}, {"type", "gave"}, {"amount", "abc"}, {"date", "garbage"}});
  ledger._put("entry", book, {{"party", p}, {"type", "gave"}, {"amount", Array{1}}, {"date", 5}});
  ledger._put("entry", book, {{"party", p}, {"type", "gave"}, {"amount", "10"}, {"date", nullptr}});
  ledger._put("entry", book, {{"party", p}, {"type", "lent"}, {"amount", "99"}});
  ledger._changed();
  const PartyStatus s = ledger.status(p);
  // Only the "10" with a null date counts, giving 1000 paise. The unreadable amounts and the
  // "lent" type add nothing.
  EXPECT_EQ(s.balance, 1000);
  EXPECT_EQ(s.oldest, ledger.today());  // the undated credit counts as today
}

TEST_F(Khata, TotalsCollectionsAndAgeing) {
  const std::string a = ledger.addParty("A", "", "customer");
  const std::string b = ledger.addParty("B", "", "customer");
  const std::string s = ledger.addParty("S", "", "supplier");
  const std::string gone = ledger.addParty("Gone", "", "customer");
  entry(a, "gave", 1000, day(2024, 3, 10));  // 10 days
  entry(a, "gave", 500, day(2024, 4, 10));   // in the future
  entry(b, "gave", 7000, day(2023, 9, 1));   // more than 180 days
  entry(b, "got", 2000, day(2024, 3, 20));
  entry(s, "got", 9000, day(2024, 3, 20));  // owed to a supplier
  entry(gone, "got", 300, day(2024, 3, 19));
  ledger.addEntry(400, "", std::nullopt, "got", {.date = day(2024, 3, 20)});  // no party
  ledger.getMutable(gone)->del = true;  // gone without taking its entries
  ledger._touch(*ledger.getMutable(gone));
  ledger._changed();

  // A owes 1000 + 500. B owes 7000 - 2000 = 5000. The supplier is owed 9000. The deleted party and
  // the no-party entry are left out.
  const KhataTotals t = ledger.totals();
  EXPECT_EQ(t.toGet, 1500 + 5000);
  EXPECT_EQ(t.toGive, 9000);
  EXPECT_EQ(t.partiesToGet, 2);
  // Both days are inclusive. Only the "got" entries of B and the deleted party count; the
  // supplier's and the cash one do not.
  EXPECT_EQ(ledger.collected(day(2024, 3, 19), day(2024, 3, 20)), 2000 + 300);
  EXPECT_EQ(ledger.collected(day(2024, 3, 20), day(2024, 3, 20)), 2000);
  // A's 1500, including the future entry, sits in the first bucket. B's remaining 5000 comes from
  // a credit over 180 days old.
  EXPECT_EQ(ledger.ageing(), (std::array<std::int64_t, 5>{1500, 0, 0, 0, 5000}));
}

TEST_F(Khata, AgeingBucketEdges) {
  const struct {
    int daysAgo;
    std::size_t bucket;
  } cases[] = {{30, 0}, {31, 1}, {60, 1}, {61, 2}, {90, 2}, {91, 3}, {180, 3}, {181, 4}, {-5, 0}};
  for (const auto& c : cases) {
    Ledger fresh(clock, scheduler, nullptr);
    fresh.load();
    fresh.addBook("B", {}, "INR", "business");
    const std::string p = fresh.addParty("P", "", "customer");
    fresh.addEntry(100, "", p, "gave", {.date = fresh.today().plusDays(-c.daysAgo)});
    std::array<std::int64_t, 5> expected{};
    expected[c.bucket] = 100;
    EXPECT_EQ(fresh.ageing(), expected) << c.daysAgo;
  }
}

TEST_F(Khata, CashbookCountsInAgainstEverythingElse) {
  ledger.addEntry(10000, "", std::nullopt, "in", {.date = day(2024, 3, 19)});
  ledger.addEntry(2500, "", std::nullopt, "out", {.date = day(2024, 3, 19)});
  ledger.addEntry(1000, "", std::nullopt, "odd", {.date = day(2024, 3, 19)});
  ledger.addEntry(700, "", std::nullopt, "in", {.date = day(2024, 3, 20)});
  const std::string p = ledger.addParty("P", "", "customer");
  entry(p, "got", 99999, day(2024, 3, 19));
  EXPECT_EQ(ledger.cashEntries().size(), 4u);
  // Up to the 19th: 10000 in, less 2500 out and 1000 of the unknown type, gives 6500. The 20th
  // adds 700. The party's entry is not cash.
  EXPECT_EQ(ledger.cashBalance(day(2024, 3, 19)), 6500);
  EXPECT_EQ(ledger.cashBalance(day(2024, 3, 20)), 7200);
  EXPECT_EQ(ledger.cashBalance(day(2024, 3, 18)), 0);
}

TEST_F(Khata, PartiesAreThoseOfTheCurrentBook) {
  const std::string mine = ledger.addParty("Mine", "", "customer");
  ledger.addBook("Other", {}, "INR", "business");
  const std::string theirs = ledger.addParty("Theirs", "", "customer");
  // Adding a book makes it current, so only its party is listed until the first book is selected
  // again.
  ASSERT_EQ(ledger.parties().size(), 1u);
  EXPECT_EQ(ledger.parties()[0]->uid, theirs);
  ledger.selectBook(book);
  ASSERT_EQ(ledger.parties().size(), 1u);
  EXPECT_EQ(ledger.parties()[0]->uid, mine);
}

}  // namespace
}  // namespace vk
