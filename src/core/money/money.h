// Amounts as integer minor units: reading and writing their stored text, and showing them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/dates.h"
#include "core/money/currency.h"

namespace vk {

class Value;

// Stored text (commas allowed, blanks trimmed, exponents read) to minor units, rounded half
// away from zero; anything that is not a finite number gives 0.
std::int64_t toMinor(std::string_view text, int decimals = 2);
std::int64_t toMinor(double major, int decimals = 2);
// A missing or null value gives 0; anything else is read through its text.
std::int64_t toMinor(const Value* value, int decimals = 2);

// The stored form: 234550 -> 2345.50, -5 -> -0.05; no grouping.
std::string minorToStr(std::int64_t minor, int decimals = 2);

struct MoneyStyle {
  bool signedAmount = false;  // put U+2212 before negative amounts
  bool symbol = true;
};

// The display form: ₹2,34,567.89, $234,567.89, −₹5.25.
std::string money(std::int64_t minor, const Currency& currency, MoneyStyle style = {});

// Groups a run of digits as lakh and crore (12,34,567) or in thousands (1,234,567).
std::string _group(std::string_view digits, bool indianGrouping);

// "Today", "Yesterday" or 5 Mar 2024 (translated); a text that is no date comes back as it is.
std::string dayLabel(std::string_view date, Date today);

}  // namespace vk
