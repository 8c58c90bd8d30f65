// Calendar dates as the records hold them ("YYYY-MM-DD") and local date-times as ISO text.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Value;

// A local calendar day, counted from 1970-01-01.
struct Date {
  std::int32_t days = 0;

  static Date fromCivil(int year, unsigned month, unsigned day);
  int year() const;
  unsigned month() const;
  unsigned day() const;

  Date plusDays(std::int32_t n) const { return Date{days + n}; }
  friend auto operator<=>(Date, Date) = default;
};

// Whole days from a to b (negative when b is earlier).
inline std::int32_t daysBetween(Date a, Date b) {
  return b.days - a.days;
}

// The local calendar date of a moment given in milliseconds since the epoch.
Date localDateOf(std::int64_t epochMs);

// The text form: year as a plain number, month and day with two digits.
std::string ymd(Date d);

// None when the text is shorter than 10 characters or its first 10 are not a calendar date;
// so 2024-03-05 and 2024-03-05T10:11:12 both give 5 March 2024, and 2024-3-5 gives none.
std::optional<Date> parseYmd(std::string_view text);
// A missing or null value gives none; anything else is read through its text.
std::optional<Date> parseYmd(const Value* value);

// Local date-time as ISO 8601 text without a zone: 2024-03-05T10:11:12.345
std::string isoLocal(std::int64_t epochMs);
// Reads that form back (fraction optional); none when it does not parse.
std::optional<std::int64_t> parseIsoLocal(std::string_view text);

}  // namespace vk
