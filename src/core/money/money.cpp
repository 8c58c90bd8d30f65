/*
 * Converts between amounts held as 64-bit minor units and their text. Numbers, texts and stored
 * values are parsed into minor units with rounding, minorToStr writes the plain form used for
 * storage, and money writes the display form with grouping, symbol and sign. dayLabel turns a
 * stored date into Today, Yesterday or a day-month-year label.
 */
#include "core/money/money.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/base/text.h"
#include "core/base/value.h"
#include "core/i18n/i18n.h"

namespace vk {
namespace {

// The magnitude as an unsigned number, so the most negative amount has one too.
std::uint64_t magnitude(std::int64_t v) {
  // Negating in unsigned arithmetic wraps modulo 2^64, so the most negative int64 yields 2^63.
  return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

std::string padded(std::uint64_t v, int width) {
  std::string s = std::to_string(v);
  // Left-pads with zeros to the width: 5 at width 2 becomes "05".
  if (int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), '0');
  return s;
}

// Rounds half away from zero and keeps the result inside 64 bits.
std::int64_t roundedToInt64(double v) {
  // NaN and infinities become 0.
  if (!std::isfinite(v)) return 0;
  const double r = std::round(v);
  constexpr double kMax = 9223372036854774784.0;  // largest double below 2^63
  // Converting a double outside the int64 range is undefined behaviour, so such results are
  // clamped to the int64 limits first.
  if (r >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (r <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace

std::int64_t toMinor(double major, int decimals) {
  if (!std::isfinite(major)) return 0;
  return roundedToInt64(major * double(unitFactor(decimals)));
}

std::int64_t toMinor(std::string_view text, int decimals) {
  std::string noCommas;
  noCommas.reserve(text.size());
  // Commas are dropped in any position, so "1,25,000.50" reads as 125000.50, which is 12500050 at
  // 2 decimals. Text that does not parse gives 0.
  for (char c : text)
    if (c != ',') noCommas += c;
  const auto number = parseDouble(trimmed(noCommas));
  return number ? toMinor(*number, decimals) : 0;
}

std::int64_t toMinor(const Value* value, int decimals) {
  if (!value || value->isNull()) return 0;
  // Numbers are scaled directly; any other value goes through its text.
  if (value->isNumber()) return toMinor(value->number(), decimals);
  return toMinor(value->text(), decimals);
}

std::string minorToStr(std::int64_t minor, int decimals) {
  const std::uint64_t a = magnitude(minor);
  std::string out = minor < 0 ? "-" : "";
  // Example: -1234 at 2 decimals gives "-12.34". At 0 decimals no point is written.
  if (decimals == 0) return out + std::to_string(a);
  const auto factor = std::uint64_t(unitFactor(decimals));
  out += std::to_string(a / factor);
  out += '.';
  out += padded(a % factor, decimals == 3 ? 3 : 2);
  return out;
}

std::string _group(std::string_view digits, bool indianGrouping) {
  // The last three digits always form one group, and the rest splits from the right into pairs
  // (Indian) or threes. Example: "1234567" gives tail "567" and head "1234", which becomes
  // "12,34,567" in Indian style and "1,234,567" otherwise.
  if (digits.size() <= 3) return std::string(digits);
  const std::string_view tail = digits.substr(digits.size() - 3);
  std::string_view head = digits.substr(0, digits.size() - 3);
  const std::size_t g = indianGrouping ? 2 : 3;
  std::string groups;
  while (head.size() > g) {
    groups.insert(0, "," + std::string(head.substr(head.size() - g)));
    head.remove_suffix(g);
  }
  return std::string(head) + groups + "," + std::string(tail);
}

std::string money(std::int64_t minor, const Currency& currency, MoneyStyle style) {
  const std::uint64_t a = magnitude(minor);
  const auto factor = std::uint64_t(unitFactor(currency.decimals));
  std::string out;
  // The minus is U+2212 and is written only when signedAmount is set; otherwise just the magnitude
  // is shown.
  if (style.signedAmount && minor < 0) out += "\u2212";
  if (style.symbol) out += currency.symbol;
  // Example: -123456789 in a 2-decimal, Indian-grouped currency gives 1234567 major units,
  // "12,34,567", and a fraction of 89. With sign and symbol on, that is the minus, the symbol,
  // then "12,34,567.89".
  out += _group(std::to_string(a / factor), currency.indianGrouping);
  if (currency.decimals != 0) {
    out += '.';
    out += padded(a % factor, currency.decimals == 3 ? 3 : 2);
  }
  return out;
}

std::string dayLabel(std::string_view date, Date today) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto d = parseYmd(date);
  // Text that does not parse as a date is returned unchanged.
  if (!d) return std::string(date);
  if (*d == today) return t("Today");
  if (*d == today.plusDays(-1)) return t("Yesterday");
  // The day is written without a leading zero, the short month name is translated, and the full
  // year follows.
  return std::to_string(d->day()) + " " + t(kMonths[d->month() - 1]) + " " +
         std::to_string(d->year());
}

}  // namespace vk
