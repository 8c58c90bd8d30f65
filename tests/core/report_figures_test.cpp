// The figures of a period that the reports show: the period's days, the khata's flows, who owes
// most, and the GST of the bills.
#include <gtest/gtest.h>

#include "core/billing/period_gst.h"
#include "core/khata/period_figures.h"
#include "core/khata/report_period.h"
#include "core/store/keys.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

// Builds a Date from year, month and day so the cases below read as calendar dates.
Date day(int y, unsigned m, unsigned d) {
  return Date::fromCivil(y, m, d);
}

// Each case runs periodRange and checks the expected first and last day, both inclusive. Together
// the cases show that weeks start on Monday, the financial year starts on 1 April, a past month is
// always whole while the current one stops at today, and Custom with nothing picked falls back to
// the month so far.
TEST(ReportPeriodTest, DaysOfEachPeriod) {
  const DateRange picked{day(2023, 5, 2), day(2023, 6, 9)};
  struct Case {
    const char* name;
    ReportPeriod period;
    Date today;
    // Only the Custom cases read this; every other case leaves it empty.
    std::optional<DateRange> picked;
    DateRange expected;
  };
  const Case cases[] = {
      {"today", ReportPeriod::Today, day(2024, 3, 20), {}, {day(2024, 3, 20), day(2024, 3, 20)}},
      {"a Sunday's week starts six days earlier",
       ReportPeriod::Week,
       day(2024, 3, 24),
       {},
       {day(2024, 3, 18), day(2024, 3, 24)}},
      {"a Monday's week is the day alone",
       ReportPeriod::Week,
       day(2024, 3, 18),
       {},
       {day(2024, 3, 18), day(2024, 3, 18)}},
      {"a week across the new year",
       ReportPeriod::Week,
       day(2025, 1, 2),
       {},
       {day(2024, 12, 30), day(2025, 1, 2)}},
      {"this month",
       ReportPeriod::Month,
       day(2024, 3, 20),
       {},
       {day(2024, 3, 1), day(2024, 3, 20)}},
      {"last month in a leap year",
       ReportPeriod::LastMonth,
       day(2024, 3, 31),
       {},
       {day(2024, 2, 1), day(2024, 2, 29)}},
      {"last month in January is December",
       ReportPeriod::LastMonth,
       day(2025, 1, 10),
       {},
       {day(2024, 12, 1), day(2024, 12, 31)}},
      {"the financial year in January began last April",
       ReportPeriod::FinancialYear,
       day(2025, 1, 15),
       {},
       {day(2024, 4, 1), day(2025, 1, 15)}},
      {"on 31 March the year is nearly over",
       ReportPeriod::FinancialYear,
       day(2024, 3, 31),
       {},
       {day(2023, 4, 1), day(2024, 3, 31)}},
      {"on 1 April the year is that day alone",
       ReportPeriod::FinancialYear,
       day(2024, 4, 1),
       {},
       {day(2024, 4, 1), day(2024, 4, 1)}},
      {"picked days", ReportPeriod::Custom, day(2024, 3, 20), picked, picked},
      {"nothing picked yet is this month",
       ReportPeriod::Custom,
       day(2024, 3, 20),
       {},
       {day(2024, 3, 1), day(2024, 3, 20)}},
  };
  for (const Case& c : cases) {
    // Each bound is checked on its own and tagged with the case name, so a failure names the case
    // and the bound.
    const DateRange got = periodRange(c.period, c.today, c.picked);
    EXPECT_EQ(ymd(got.first), ymd(c.expected.first)) << c.name;
    EXPECT_EQ(ymd(got.last), ymd(c.expected.last)) << c.name;
  }
}

// Opens a business book in SetUp and keeps its id, so a test that adds and switches to another
// book can select this one again.
class PeriodFigures : public LedgerFixture {
 protected:
  void SetUp() override { book = ledger.addBook("Shop", {}, "INR", "business"); }

  // Amounts are in paise and the note is left empty. An empty party makes a cashbook entry, which
  // the tests give the types "in" or "out".
  void entry(std::optional<std::string> party, const char* type, std::int64_t paise, Date date) {
    ledger.addEntry(paise, "", party, type, {.date = date});
  }

  // March 2024, a day before it and a day after it.
  const DateRange march{day(2024, 3, 1), day(2024, 3, 31)};
  // The leap day and the first of April sit one day outside March on each side, so an entry on
  // either one shows whether a bound leaks.
  const Date before = day(2024, 2, 29), after = day(2024, 4, 1);
  std::string book;
};

// Worked figures: creditGiven is 2000 + 40000 = 42000, from the customer and the personal party on
// March's first and last days. The 1000 given the day before is left out. Collected is the 300 on
// the 15th, since the 5000 comes after. Cash is 600 in and 70 out, and the in and out entries
// outside March are dropped. Both ends of the range count.
TEST_F(PeriodFigures, FlowsCountTheDaysOfThePeriodOnly) {
  const std::string customer = ledger.addParty("Ravi", "", "customer");
  const std::string person = ledger.addParty("Meena", "", "personal");
  const std::string supplier = ledger.addParty("Mills", "", "supplier");
  entry(customer, "gave", 1000, before);
  entry(customer, "gave", 2000, march.first);
  entry(customer, "got", 300, day(2024, 3, 15));
  entry(person, "gave", 40000, march.last);
  entry(person, "got", 5000, after);
  // A supplier's entries are neither credit given nor collected.
  entry(supplier, "gave", 70000, day(2024, 3, 10));
  entry(supplier, "got", 90000, day(2024, 3, 10));
  entry(std::nullopt, "in", 600, march.first);
  entry(std::nullopt, "out", 70, march.last);
  entry(std::nullopt, "in", 9999, after);
  entry(std::nullopt, "out", 8888, before);
  // Another book's entries stay out.
  ledger.addBook("Home", {}, "INR", "personal");
  entry(ledger.addParty("Asha", "", "customer"), "gave", 123456, day(2024, 3, 5));
  entry(std::nullopt, "in", 654321, day(2024, 3, 5));
  ledger.selectBook(book);

  const KhataPeriodFigures f = khataPeriodFigures(ledger, march);
  EXPECT_EQ(f.creditGiven, 42000);
  EXPECT_EQ(f.collected, 300);
  EXPECT_EQ(f.cashIn, 600);
  EXPECT_EQ(f.cashOut, 70);
  // The report PDF's "Collected" is the same figure.
  EXPECT_EQ(f.collected, ledger.collected(march.first, march.last));

  // A range with no entries at all gives zero for each of the four flows.
  const KhataPeriodFigures none = khataPeriodFigures(ledger, {day(2023, 1, 1), day(2023, 1, 31)});
  EXPECT_EQ(none.creditGiven + none.collected + none.cashIn + none.cashOut, 0);
}

// Suppliers count as debtors here, unlike in the flows. Settled owes nothing and Advance owes less
// than nothing, so both are left out. Big's five due days put its due date on the 6th, which is 14
// days before the clock's day. Small and Tie owe 100 each, and Small is expected first. A limit of
// 8 returns all four, and a limit of 2 cuts the list.
TEST_F(PeriodFigures, WhoOwesMostLargestFirstWithTheirOverdueDays) {
  // The clock stands at 2024-03-20.
  const std::string small = ledger.addParty("Small", "", "customer");
  const std::string big = ledger.addParty("Big", "", "customer", {{"due_days", "5"}});
  const std::string supplier = ledger.addParty("Mills", "", "supplier");
  const std::string settled = ledger.addParty("Settled", "", "customer");
  const std::string advance = ledger.addParty("Advance", "", "customer");
  const std::string tie = ledger.addParty("Tie", "", "personal");
  entry(small, "gave", 100, day(2024, 3, 20));
  entry(big, "gave", 90000, day(2024, 3, 1));
  entry(supplier, "gave", 5000, day(2024, 3, 19));
  entry(settled, "gave", 700, day(2024, 3, 2));
  entry(settled, "got", 700, day(2024, 3, 3));
  entry(advance, "got", 800, day(2024, 3, 3));
  entry(tie, "gave", 100, day(2024, 3, 20));

  const std::vector<Debtor> all = topDebtors(ledger, 8);
  std::vector<std::string> order;
  // Each Debtor points at its party record, so the name is read from there.
  for (const Debtor& d : all) order.push_back(d.party->s(keys::name));
  EXPECT_EQ(order, (std::vector<std::string>{"Big", "Mills", "Small", "Tie"}));
  EXPECT_EQ(all[0].balance, 90000);
  EXPECT_EQ(all[0].overdueDays, 14);  // due on the 6th
  EXPECT_EQ(all[2].overdueDays, 0);   // due today: not late yet

  EXPECT_EQ(topDebtors(ledger, 2).size(), 2u);
}

// Bills here have no party, so only their GST figures matter.
class PeriodGstTest : public LedgerFixture {
 protected:
  void SetUp() override { ledger.addBook("Shop", {}, "INR", "business"); }

  // One line of `qty` × ₹100 at 18 % GST.
  void bill(const char* type, const char* no, Date date, const char* qty, bool inter = false) {
    // With qty 10 the line is 10 × ₹100 = ₹1,000 taxable, 100000 paise, and 18000 paise of tax.
    Array lines{Value(Object{{"name", "Rice"}, {"qty", qty}, {"rate", "100"}, {"gst", "18"}})};
    ledger.saveBill(Object{{"type", type},
                           {"no", no},
                           {"date", ymd(date)},
                           {"lines", lines},
                           {"inter", inter},
                           {"paid", "0"},
                           {"mode", "cash"}});
  }

  const DateRange march{day(2024, 3, 1), day(2024, 3, 31)};
};

// Worked figures: sales are 10 + 5 = 15 units, 150000 paise, and the credit note takes 2 units
// off, leaving 130000. Output tax is 18 % of that, 23400. The purchase is 4 units, 40000 paise,
// with 7200 of input tax. Net is 23400 − 7200 = 16200. INV-3 falls on 1 April and is left out.
TEST_F(PeriodGstTest, SalesLessReturnsAgainstPurchases) {
  bill("sale", "INV-1", day(2024, 3, 1), "10");
  bill("sale", "INV-2", day(2024, 3, 31), "5", true);  // inter-state: IGST counts the same
  bill("credit_note", "CN-1", day(2024, 3, 20), "2");
  bill("purchase", "PUR-1", day(2024, 3, 5), "4");
  bill("sale", "INV-3", day(2024, 4, 1), "50");  // after the period

  const PeriodGst gst = periodGst(ledger, march);
  EXPECT_TRUE(gst.bookHasBills);
  EXPECT_EQ(gst.salesTaxable, 130000);
  EXPECT_EQ(gst.outputTax, 23400);
  EXPECT_EQ(gst.purchasesTaxable, 40000);
  EXPECT_EQ(gst.inputTax, 7200);
  EXPECT_EQ(gst.net(), 16200);
}

// A purchase outside the period makes bookHasBills true but leaves net at 0. One inside March
// makes net −7200, the input tax with no output tax to set it against.
TEST_F(PeriodGstTest, OnlyPurchasesLeaveACreditToCarryForward) {
  EXPECT_FALSE(periodGst(ledger, march).bookHasBills);
  bill("purchase", "PUR-1", day(2023, 3, 5), "4");
  // A bill of any date: the book has bills, though none in the period.
  EXPECT_TRUE(periodGst(ledger, march).bookHasBills);
  EXPECT_EQ(periodGst(ledger, march).net(), 0);
  bill("purchase", "PUR-2", day(2024, 3, 5), "4");
  const PeriodGst gst = periodGst(ledger, march);
  EXPECT_EQ(gst.salesTaxable, 0);
  EXPECT_EQ(gst.net(), -7200);
}

}  // namespace
}  // namespace vk
