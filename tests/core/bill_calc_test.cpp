/*
 * Tests the billing arithmetic on bills built as JSON objects. calcLine turns a line's qty, rate,
 * optional disc and optional gst into a taxable value and a tax in minor units, for a given number
 * of decimals. billTotals adds up the lines, splits the tax into CGST and SGST or puts it all in
 * IGST, groups by rate, and rounds the total to a whole unit with a round-off. nextBillNo,
 * amountInWords and billTitle cover numbering, amounts in words and titles. Numbers written as
 * text count the same as numbers, and input that cannot be read counts as zero instead of causing
 * a failure.
 */
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "core/billing/bill_calc.h"
#include "core/i18n/i18n.h"

namespace vk {
namespace {

// disc and gst are left out when null, so a case can test a line without them.
Object line(Value qty, Value rate, Value disc = nullptr, Value gst = nullptr) {
  Object l{{"qty", qty}, {"rate", rate}};
  if (!disc.isNull()) l.set("disc", disc);
  if (!gst.isNull()) l.set("gst", gst);
  return l;
}

// inter set to true puts the whole tax in IGST instead of splitting it.
Object bill(std::initializer_list<Object> lines, bool inter = false) {
  Array list;
  for (const Object& l : lines) list.emplace_back(l);
  return Object{{"lines", std::move(list)}, {"inter", inter}};
}

TEST(CalcLine, ValueAndTaxOfOneLine) {
  struct Case {
    const char* name;
    Object line;
    int decimals;
    std::int64_t taxable, tax;
    double rate;
  };
  // Worked traces: 3 × 33.33 = 99.99 gives 9999, and 18 % of that is about 17.998, which gives
  // 1800. Next, 2.5 × 10 with 10 % off is 22.50, and 5 % of 22.50 is 1.125, which gives 113. A
  // discount above 100 clears the value, a negative discount is ignored, and a gst above 100
  // counts as 100. A negative quantity gives negative value and tax. With 3 decimals, 1.2345 gives
  // 1235 and its tax of about 61.7 gives 62. An unreadable qty still keeps its rate, and a value
  // that is not finite, or NaN, gives zeros.
  const Case cases[] = {
      {"the worked example", line("3", "33.33", nullptr, "18"), 2, 9999, 1800, 18},
      {"0.285 stays below the half", line(1, "0.285"), 2, 28, 0, 0},
      {"text numbers count like numbers", line("2.5", 10.0, "10", 5), 2, 2250, 113, 5},
      {"no qty", Object{{"rate", "5"}}, 2, 0, 0, 0},
      {"qty abc", line("abc", "5", nullptr, "18"), 2, 0, 0, 18},
      {"discount above 100", line(1, 50, 150), 2, 0, 0, 0},
      {"negative discount", line(1, 50, -10), 2, 5000, 0, 0},
      {"gst above 100", line(1, 1, nullptr, 120), 2, 100, 100, 100},
      {"negative quantity", line(-1, "10", nullptr, "5"), 2, -1000, -50, 5},
      {"three decimals", line(1, "1.2345", nullptr, "5"), 3, 1235, 62, 5},
      {"no decimals", line(3, "333.5", nullptr, "18"), 0, 1001, 180, 18},
      {"an exact tie goes away from zero", line(1, 0.03125), 2, 3, 0, 0},
      {"not finite", line("1e308", "1e308"), 2, 0, 0, 0},
      {"NaN text", line("nan", 1, nullptr, "nan"), 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const LineCalc calc = calcLine(c.line, c.decimals);
    EXPECT_EQ(calc.taxable, c.taxable) << c.name;
    EXPECT_EQ(calc.tax, c.tax) << c.name;
    EXPECT_EQ(calc.rate, c.rate) << c.name;
  }
}

// Each line's 5 paise of tax splits as 2 and 3, and the split is summed per line, so the totals
// are 4 and 6 rather than 5 and 5. Taxable 200 plus tax 10 is 210, which rounds to 200 with a
// round-off of -10.
TEST(BillTotals, SplitsTaxPerLineAndRoundsTheTotal) {
  // Tax of 5 paise per line: 2 to CGST and 3 to SGST each.
  const Object fivePaise = line(1, "1.00", nullptr, "5");
  const BillTotals two = billTotals(bill({fivePaise, fivePaise}));
  EXPECT_EQ(two.cgst, 4);
  EXPECT_EQ(two.sgst, 6);
  EXPECT_EQ(two.igst, 0);
  EXPECT_EQ(two.taxable, 200);
  EXPECT_EQ(two.total, 200);
  EXPECT_EQ(two.roundOff, -10);

  // With inter set, the whole tax goes to IGST.
  const BillTotals inter = billTotals(bill({fivePaise, fivePaise}, true));
  EXPECT_EQ(inter.igst, 10);
  EXPECT_EQ(inter.cgst + inter.sgst, 0);

  struct Case {
    const char* rate;
    std::int64_t total, roundOff;
  };
  // 100.50 rounds up to 101.00 (+0.50), 100.49 rounds down (-0.49), and -100.50 rounds away from
  // zero to -101.00.
  for (const Case& c :
       {Case{"100.50", 10100, 50}, Case{"100.49", 10000, -49}, Case{"-100.50", -10100, -50}}) {
    const BillTotals t = billTotals(bill({line(1, c.rate)}));
    EXPECT_EQ(t.total, c.total) << c.rate;
    EXPECT_EQ(t.roundOff, c.roundOff) << c.rate;
  }
}

TEST(BillTotals, GroupsByRateInFirstSeenOrder) {
  const BillTotals t = billTotals(bill(
      {line(1, 100, nullptr, "18"), line(1, 100, nullptr, "5"), line(1, 50, nullptr, "18.0")}));
  // "18" and "18.0" fall in one group: 100 + 50 gives 15000 taxable and 2700 tax. Groups keep the
  // order in which their rate first appears.
  ASSERT_EQ(t.byRate.size(), 2u);
  EXPECT_EQ(t.byRate[0].first, 18);
  EXPECT_EQ(t.byRate[0].second, (std::pair<std::int64_t, std::int64_t>{15000, 2700}));
  EXPECT_EQ(t.byRate[1].first, 5);
  EXPECT_EQ(t.byRate[1].second, (std::pair<std::int64_t, std::int64_t>{10000, 500}));
}

TEST(BillTotals, OddBillsNeverBreakTheSums) {
  // No lines, or lines that are not an array, give zero. In a mixed array only the object counts,
  // so 1 × 10 gives 1000.
  const BillTotals none = billTotals(Object{});
  EXPECT_EQ(none.total, 0);
  EXPECT_TRUE(none.byRate.empty());
  const BillTotals notAList = billTotals(Object{{"lines", "abc"}});
  EXPECT_EQ(notAList.total, 0);
  Array mixed{Value("text"), Value(5), Value(line(1, 10))};
  EXPECT_EQ(billTotals(Object{{"lines", mixed}}).total, 1000);
  // A negative tax splits as the mirror image of a positive one.
  const BillTotals negative = billTotals(bill({line(-1, "1.00", nullptr, "5")}));
  EXPECT_EQ(negative.cgst, -2);
  EXPECT_EQ(negative.sgst, -3);
  // inter given as the text "true" is not true, so there is no IGST.
  EXPECT_EQ(
      billTotals(Object{{"lines", Array{Value(line(1, 10, nullptr, 5))}}, {"inter", "true"}}).igst,
      0);
}

TEST(BillTotals, RoundingFollowsTheCurrency) {
  Object idr = bill({line(1, "1234.4")});
  EXPECT_EQ(billTotals(idr, 0).total, 1234);
  Object kwd = bill({line(1, "1.4994")});
  EXPECT_EQ(billTotals(kwd, 3).total, 1000);
  EXPECT_EQ(billTotals(kwd, 3).roundOff, -499);
  Object noRound = bill({line(1, "100.50")});
  noRound.set("no_round", true);
  EXPECT_EQ(billTotals(noRound).total, 10050);
  EXPECT_EQ(billTotals(noRound).roundOff, 0);
}

TEST(BillNumbers, NextNumberOfEachType) {
  // Wraps each number text in a bill object and passes pointers, in the form nextBillNo takes.
  auto next = [](std::initializer_list<const char*> numbers, const char* type) {
    std::vector<Object> bills;
    for (const char* no : numbers) bills.push_back(Object{{"no", no}});
    std::vector<const Object*> pointers;
    for (const Object& b : bills) pointers.push_back(&b);
    return nextBillNo(pointers, type);
  };
  EXPECT_EQ(next({}, "sale"), "INV-0001");
  // Gives the highest number with the type's prefix plus one, padded to four digits. The lowercase
  // "inv-100" and other prefixes are ignored. Leading digits count, so "INV-12/A" is read as 12.
  // An unknown type falls back to INV. Numbers beyond 64 bits still grow, and 00…09 is read as 9,
  // so INV-10 wins.
  EXPECT_EQ(next({"INV-0042", "INV-7", "inv-100"}, "sale"), "INV-0043");
  EXPECT_EQ(next({"INV-9999"}, "sale"), "INV-10000");
  EXPECT_EQ(next({"CN-0012", "INV-0500"}, "credit_note"), "CN-0013");
  EXPECT_EQ(next({"PUR-0100", "INV-0002"}, "sale"), "INV-0003");
  EXPECT_EQ(next({"INV-12/A", "INV-", "", "INV-x9"}, "sale"), "INV-0013");
  EXPECT_EQ(next({"INV-0001"}, "unknown"), "INV-0002");
  EXPECT_EQ(next({"INV-99999999999999999999999"}, "sale"), "INV-100000000000000000000000");
  EXPECT_EQ(next({"INV-00000000000000000000009", "INV-10"}, "sale"), "INV-0011");
}

TEST(AmountInWords, BothScales) {
  struct Case {
    std::int64_t minor;
    const char* code;
    const char* words;
  };
  // INR groups in lakh and crore, while the others group in millions and billions; LKR keeps
  // Rupees and Paise but uses millions. A minus sign is dropped. IDR and KWD amounts get no
  // fraction words. A crore count above 99 is spelled out as a number in its own right, for
  // example "Nineteen Hundred Ninety Nine Crore".
  const Case cases[] = {
      {0, "INR", "Rupees Zero Only"},
      {50, "INR", "Rupees Zero and Fifty Paise Only"},
      {123456789, "INR",
       "Rupees Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven and Eighty Nine Paise "
       "Only"},
      {123456789, "USD",
       "Dollars One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven and Eighty "
       "Nine Cents Only"},
      {123456789, "LKR",
       "Rupees One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven and Eighty "
       "Nine Paise Only"},
      {1005, "BDT", "Taka Ten and Five Cents Only"},
      {-10500, "INR", "Rupees One Hundred Five Only"},
      {1000000000, "INR", "Rupees One Crore Only"},
      {150000000000, "INR", "Rupees One Hundred Fifty Crore Only"},
      {1999000000000, "INR", "Rupees Nineteen Hundred Ninety Nine Crore Only"},
      {2000000000000, "INR", "Rupees Two Thousand Crore Only"},
      {1234567, "KWD", "KWD One Thousand Two Hundred Thirty Four Only"},
      {1234, "IDR", "IDR One Thousand Two Hundred Thirty Four Only"},
      {199, "GBP", "Pounds One and Ninety Nine Pence Only"},
      {250000000000000, "USD", "Dollars Two Thousand Five Hundred Billion Only"},
      {12345000000000, "INR", "Rupees Twelve Thousand Three Hundred Forty Five Crore Only"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(amountInWords(c.minor, currencyOf(c.code)), c.words) << c.minor;
}

TEST(AmountInWords, TheLargestAmountsStillReadAsNumbers) {
  // Even INT64_MIN reads as a positive number, and its crore count runs past a crore, so it is
  // spelled with its own crore and lakh.
  EXPECT_EQ(
      amountInWords(INT64_MIN, currencyOf("INR")),
      "Rupees Nine Hundred Twenty Two Crore Thirty Three Lakh Seventy Two Thousand Thirty Six "
      "Crore Eighty Five Lakh Forty Seven Thousand Seven Hundred Fifty Eight and Eight Paise "
      "Only");
  // Only the start of the text is checked.
  EXPECT_EQ(amountInWords(INT64_MAX, currencyOf("USD")).substr(0, 30),
            "Dollars Ninety Two Million Two");
}

TEST(BillTitle, ByType) {
  EXPECT_EQ(billTitle("purchase"), "Purchase bill");
  EXPECT_EQ(billTitle("credit_note"), "Credit note");
  EXPECT_EQ(billTitle("sale"), "Sale invoice");
  // Unknown types fall back to a sale invoice.
  EXPECT_EQ(billTitle("whatever"), "Sale invoice");
}

}  // namespace
}  // namespace vk
