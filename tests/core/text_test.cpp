#include "core/base/text.h"

#include <gtest/gtest.h>

#include "core/base/value.h"
#include "core/billing/bill_calc.h"
#include "core/money/money.h"

namespace vk {
namespace {

// Texts pasted from documents and spreadsheets bring no-break and other wide spaces along.
TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {" \t12\r\n", "12"},
      {"12\u00A0", "12"},                                          // no-break space
      {"\u202F\u2009Asha\u2003Stores\u3000", "Asha\u2003Stores"},  // narrow, thin, em, ideographic
      {"\u2028\u2029\u0085\u1680\u205F\u200Ax\u2000", "x"},
      {"\uFEFFname", "name"},  // a byte-order mark at the start of a pasted cell
      {"\u00A0\u2028", ""},
      {"", ""},
      {"\u200Bx\u200B", "\u200Bx\u200B"},  // a zero-width space is no white space
      {"\u0915\u093E", "\u0915\u093E"},    // Devanagari ends in a combining mark, not a blank
      {"x\xC2", "x\xC2"},                  // a cut-off sequence stays as it is
      {"\xA0x\xA0", "\xA0x\xA0"},          // lone continuation bytes are not a no-break space
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(trimmed(text), expected) << text;
}

TEST(Trim, NumbersReadThroughUnicodeBlanks) {
  EXPECT_EQ(toMinor("12\u00A0"), 1200);
  EXPECT_EQ(toMinor("\u202F1,234.50\u2007"), 123450);
  EXPECT_EQ(numberOf(Object{{"qty", "\u00A02.5\u00A0"}}, "qty"), 2.5);
  const LineCalc calc =
      calcLine(Object{{"qty", "3\u00A0"}, {"rate", "\u200933.33"}, {"gst", "18"}});
  EXPECT_EQ(calc.taxable, 9999);
  EXPECT_EQ(calc.tax, 1800);
}

TEST(LowerCase, MapsEveryLetterNotOnlyAscii) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Asha STORES 12", "asha stores 12"},
      {"\u00C9clair", "\u00E9clair"},                                        // Éclair
      {"\u00C0\u00CE\u00D5\u00DC\u0152", "\u00E0\u00EE\u00F5\u00FC\u0153"},  // ÀÎÕÜŒ
      {"\u0394\u0399\u0391", "\u03B4\u03B9\u03B1"},                          // Greek
      {"\u0416\u0423\u041A", "\u0436\u0443\u043A"},                          // Cyrillic
      {"\u0930\u093E\u092E", "\u0930\u093E\u092E"},  // Devanagari has no case
      {"A\xFF"
       "B",
       "a\xFF"
       "b"},  // bytes that are not UTF-8 stay
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(lowerCase(text), lower) << text;
}

}  // namespace
}  // namespace vk
