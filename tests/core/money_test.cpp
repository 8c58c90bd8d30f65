/*
 * Checks the money layer: the currency table and its fallback, and reading stored amount text into
 * int64 minor units. It also covers writing minor units back to stored text and to display text
 * with lakh or thousand grouping. Day labels go through the active translator. The stored form and
 * toMinor read each other back exactly for every currency's decimals.
 */
#include <gtest/gtest.h>

#include "core/base/value.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"

namespace vk {
namespace {

// The table has 21 currencies, from INR to ZAR. Lookup needs an exact code, so lowercase, empty,
// unknown or padded codes all fall back to INR.
TEST(Currency, LookupFallsBackToTheRupee) {
  EXPECT_EQ(currencies().size(), 21u);
  EXPECT_EQ(currencies().front().code, "INR");
  EXPECT_EQ(currencies().back().code, "ZAR");
  EXPECT_EQ(currencyOf("KWD").decimals, 3);
  EXPECT_EQ(currencyOf("IDR").decimals, 0);
  EXPECT_EQ(currencyOf("NPR").symbol, "\u0930\u0941");
  for (std::string_view code : {"inr", "", "XYZ", "INR "}) EXPECT_EQ(currencyOf(code).code, "INR");
}

// Symbol, two spaces, the code, an em dash and the name.
TEST(Currency, PickerRowShowsSymbolCodeAndName) {
  EXPECT_EQ(currencyPickerText(currencyOf("USD")), "$  USD — US Dollar");
}

// Commas are dropped wherever they stand ("1,2,3" reads as 123, so 12300 at two decimals).
// Surrounding spaces are allowed, and halves round away from zero (23.4567 at three decimals is
// 23456.7, giving 23457). Text that does not parse completely, infinities, NaN and values out of
// double range give 0. A finite value too large for int64 saturates at INT64_MAX.
TEST(Money, ToMinorReadsStoredTextAndRoundsHalfAwayFromZero) {
  struct Case {
    const char* text;
    int decimals;
    std::int64_t minor;
  };
  const Case cases[] = {
      {"2,345.5", 2, 234550},
      {"23.4567", 3, 23457},
      {"abc", 2, 0},
      {"-5", 2, -500},
      {"", 2, 0},
      {"   ", 2, 0},
      {"2.5e1", 2, 2500},
      {"0.005", 2, 1},
      {"-0.005", 2, -1},
      {" 12 ", 0, 12},
      {"12.5", 0, 13},
      {"+7", 2, 700},
      {"inf", 2, 0},
      {"nan", 2, 0},
      {"1e400", 2, 0},
      {"1,2,3", 2, 12300},
      {"--5", 2, 0},
      {"5abc", 2, 0},
      {"1e30", 2, INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(toMinor(c.text, c.decimals), c.minor) << c.text;
}

// A numeric Value is scaled and rounded (12.345 gives 1235). A null Value or a null pointer gives
// 0, and a text Value is read like stored text.
TEST(Money, ToMinorOfValues) {
  const Value number(12.345), none, text("3.10");
  EXPECT_EQ(toMinor(&number, 2), 1235);
  EXPECT_EQ(toMinor(&none, 2), 0);
  EXPECT_EQ(toMinor(static_cast<const Value*>(nullptr), 2), 0);
  EXPECT_EQ(toMinor(&text, 3), 3100);
}

// minorToStr always writes the currency's decimal count, with a minus sign before a zero-padded
// fraction (-5 gives -0.05). Even INT64_MIN, whose magnitude has no int64 form, prints in full.
TEST(Money, StoredFormHasTheCurrencysDecimalsAndNoGrouping) {
  struct Case {
    std::int64_t minor;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{234550, 2, "2345.50"}, {-5, 2, "-0.05"},
                        {23456, 3, "23.456"},   {2345, 0, "2345"},
                        {-2345, 0, "-2345"},    {0, 2, "0.00"},
                        {7, 3, "0.007"},        {INT64_MIN, 2, "-92233720368547758.08"}};
  for (const Case& c : cases) EXPECT_EQ(minorToStr(c.minor, c.decimals), c.text) << c.minor;
}

TEST(Money, StoredFormReadsBackExactlyForEveryCurrency) {
  for (const Currency& c : currencies())
    for (std::int64_t minor : {0LL, 1LL, -1LL, 99LL, 100LL, 123456789LL, -98765LL, 4503599627370LL})
      EXPECT_EQ(toMinor(minorToStr(minor, c.decimals), c.decimals), minor) << c.code << minor;
}

// By default the amount's magnitude is shown without a sign. signedAmount puts U+2212 before the
// symbol for negatives, and symbol = false leaves out the symbol. INR groups by lakh, other
// currencies by thousand, and zero-decimal currencies show no fraction.
TEST(Money, DisplayFormMatchesTheExamples) {
  struct Case {
    std::int64_t minor;
    const char* code;
    MoneyStyle style;
    const char* shown;
  };
  const Case cases[] = {
      {23456789, "INR", {}, "₹2,34,567.89"},
      {23456789, "USD", {}, "$234,567.89"},
      {-525, "INR", {.signedAmount = true}, "\u2212₹5.25"},
      {-525, "INR", {}, "₹5.25"},
      {2345678, "IDR", {}, "Rp2,345,678"},
      {2345678, "KWD", {}, "KWD2,345.678"},
      {0, "INR", {.symbol = false}, "0.00"},
      {-1, "INR", {}, "₹0.01"},
      {-1, "INR", {.signedAmount = true}, "\u2212₹0.01"},
      {1000000000, "INR", {}, "₹1,00,00,000.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(money(c.minor, currencyOf(c.code), c.style), c.shown) << c.minor;
}

// Indian grouping takes the last three digits, then pairs. Western grouping takes threes. Fewer
// than four digits, or none, pass through unchanged.
TEST(Money, GroupingByLakhOrThousand) {
  struct Case {
    const char* digits;
    const char* indian;
    const char* western;
  };
  const Case cases[] = {{"2345678", "23,45,678", "2,345,678"},
                        {"2345", "2,345", "2,345"},
                        {"234", "234", "234"},
                        {"", "", ""},
                        {"123456", "1,23,456", "123,456"},
                        {"1234567890", "1,23,45,67,890", "1,234,567,890"}};
  for (const Case& c : cases) {
    EXPECT_EQ(_group(c.digits, true), c.indian);
    EXPECT_EQ(_group(c.digits, false), c.western);
  }
}

// The same day, even late in it, reads as Today, and the day before as Yesterday. Other
// well-formed dates read as day without a leading zero, month abbreviation and year. Text not in
// the full yyyy-mm-dd form is returned as it is.
TEST(Money, DayLabels) {
  Translator hindi;
  // Only "Today" and "Mar" have translations, so "Yesterday" and "Dec" stay in English under the
  // translator.
  hindi.init(R"({"hi":{"Today":"आज","Mar":"मार्च"}})", nullptr);
  const Date today = Date::fromCivil(2024, 3, 20);
  struct Case {
    const char* date;
    const char* english;
    const char* inHindi;
  };
  const Case cases[] = {
      {"2024-03-20", "Today", "आज"},
      {"2024-03-20T23:59:00", "Today", "आज"},
      {"2024-03-19", "Yesterday", "Yesterday"},
      {"2024-03-18", "18 Mar 2024", "18 मार्च 2024"},
      {"2024-03-05", "5 Mar 2024", "5 मार्च 2024"},
      {"2023-12-31", "31 Dec 2023", "31 Dec 2023"},
      {"2024-3-5", "2024-3-5", "2024-3-5"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    setActiveTranslator(nullptr);
    EXPECT_EQ(dayLabel(c.date, today), c.english) << c.date;
    setActiveTranslator(&hindi);
    hindi.setLang("hi");
    EXPECT_EQ(dayLabel(c.date, today), c.inHindi) << c.date;
  }
  // Clears the active translator so it does not point at the local one after this test ends.
  setActiveTranslator(nullptr);
}

}  // namespace
}  // namespace vk
