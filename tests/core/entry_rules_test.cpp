// The rules behind the entry sheet, the party form and the business profile: the calculator,
// the credit-limit check, the first date of a repeated entry, and the PIN code and UPI checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/gst/contact_checks.h"
#include "core/khata/entry_rules.h"
#include "core/khata/recurring.h"

namespace vk {
namespace {

struct CalcCase {
  std::string text;
  std::optional<double> result;
};

class Calculator : public ::testing::TestWithParam<CalcCase> {};

TEST_P(Calculator, WorksOutTheTypedSum) {
  const CalcCase& c = GetParam();
  const auto result = calc(c.text);
  ASSERT_EQ(result.has_value(), c.result.has_value()) << c.text;
  if (c.result) {
    EXPECT_DOUBLE_EQ(*result, *c.result) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sums, Calculator,
    ::testing::Values(
        // Products and quotients before sums, left to right.
        CalcCase{"120+45×2", 210}, CalcCase{"120+45*2", 210}, CalcCase{"1,000 / 4", 250},
        CalcCase{"100÷8×2", 25}, CalcCase{"10-2-3", 5}, CalcCase{"2+3*4-6/2", 11},
        // Percentages are hundredths, wherever they stand.
        CalcCase{"200×10%", 20}, CalcCase{"200+10%", 200.1}, CalcCase{"10%", 0.1},
        CalcCase{"12.5%*8", 1},
        // Plain amounts, with the separators people type.
        CalcCase{"2,345.6", 2345.6}, CalcCase{".5", 0.5}, CalcCase{" 1 500 ", 1500},
        CalcCase{"0", 0},
        // Not sums.
        CalcCase{"", std::nullopt}, CalcCase{" , ", std::nullopt}, CalcCase{"5/0", std::nullopt},
        CalcCase{"5/0.0", std::nullopt}, CalcCase{"-5", std::nullopt}, CalcCase{"5+", std::nullopt},
        CalcCase{"2..5", std::nullopt}, CalcCase{"5.", std::nullopt},
        CalcCase{"5+*2", std::nullopt}, CalcCase{"%5", std::nullopt}, CalcCase{"5%%", std::nullopt},
        CalcCase{"1.2.3", std::nullopt}, CalcCase{"12a", std::nullopt},
        CalcCase{"1e5", std::nullopt}, CalcCase{"\t5", std::nullopt},
        CalcCase{std::string(400, '9'), std::nullopt}));

TEST(Calculator, ShowsItsResultOnlyWhenAnOperatorIsTyped) {
  for (const char* text : {"1+1", "5-", "2*3", "8/2", "10%", "3×4", "9÷3"})
    EXPECT_TRUE(hasCalcOperator(text)) << text;
  for (const char* text : {"", "2,345.6", "1 500", "abc"}) EXPECT_FALSE(hasCalcOperator(text));
}

TEST(CreditLimit, WarnsOnlyAboveALimitInForce) {
  // Limit 5,000 and a balance of 4,000 (minor units of 2 decimals).
  EXPECT_EQ(balanceAboveLimit(500000, 400000, 100001, 0), 500001);
  EXPECT_EQ(balanceAboveLimit(500000, 400000, 100000, 0), std::nullopt);
  // Editing a credit of 500 to 1,500 leaves exactly the limit.
  EXPECT_EQ(balanceAboveLimit(500000, 400000, 150000, 50000), std::nullopt);
  EXPECT_EQ(balanceAboveLimit(500000, 400000, 150001, 50000), 500001);
  // No limit, or one of 0 or below, is never in force.
  EXPECT_EQ(balanceAboveLimit(0, 900000, 100000, 0), std::nullopt);
  EXPECT_EQ(balanceAboveLimit(-100, 0, 100, 0), std::nullopt);
}

TEST(Repetition, WeeksAddSevenDaysMonthsKeepTheDayUpToThe28th) {
  const auto day = [](int y, unsigned m, unsigned d) { return Date::fromCivil(y, m, d); };
  EXPECT_EQ(nextRepetition(day(2024, 3, 28), "week"), day(2024, 4, 4));
  EXPECT_EQ(nextRepetition(day(2024, 1, 31), "month"), day(2024, 2, 28));
  EXPECT_EQ(nextRepetition(day(2024, 12, 15), "month"), day(2025, 1, 15));
  EXPECT_EQ(nextRepetition(day(2024, 5, 28), "month"), day(2024, 6, 28));
  EXPECT_EQ(nextRepetition(day(2024, 5, 1), "yearly?"), day(2024, 6, 1));
}

TEST(PaymentModes, AnUnknownModeIsOther) {
  EXPECT_EQ(modeLabel("upi"), "UPI");
  EXPECT_EQ(modeLabel("cheque"), "Cheque");
  EXPECT_EQ(modeLabel("gold"), "Other");
  EXPECT_EQ(modeLabel(""), "Other");
  EXPECT_EQ(cashCategories().front(), "Sales");
  EXPECT_EQ(cashCategories().back(), "Other");
}

TEST(ContactChecks, PinCodes) {
  for (const char* pin : {"400001", "110011", "999999"}) EXPECT_TRUE(validPinCode(pin)) << pin;
  for (const char* pin : {"012345", "40001", "4000011", "40000a", "400 01", ""})
    EXPECT_FALSE(validPinCode(pin)) << pin;
}

TEST(ContactChecks, UpiIds) {
  for (const char* id : {"name@okbank", "ab@cd", "shop.owner-1_x@ybl", "98765.43210@UPI"})
    EXPECT_TRUE(validUpiId(id)) << id;
  for (const char* id : {"a@okbank",      // one character before the @
                         "$a@okbank",     // a symbol
                         "name@o",        // one letter after the @
                         "name@ok1bank",  // a digit after the @
                         "name@ok.bank", "name", "name@", "@okbank", "na me@okbank", "ab@cd@ef"})
    EXPECT_FALSE(validUpiId(id)) << id;
}

}  // namespace
}  // namespace vk
