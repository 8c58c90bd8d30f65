/*
 * Turns day counts since 1970-01-01 into calendar dates and back through std::chrono's calendar
 * types, and turns epoch milliseconds into local-time text and back through localtime_r and
 * mktime. Date keeps only the day count, and year, month and day are worked out again on each
 * call. parseIsoLocal reads the first ten characters with parseYmd, then reads the time fields at
 * fixed positions. floorDiv keeps a negative epoch moment in the earlier second, so times before
 * 1970 get the right date and milliseconds.
 */
#include "core/base/dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/base/value.h"

namespace vk {
namespace {

using namespace std::chrono;

// Rounds toward negative infinity, where C++ division truncates: floorDiv(-1500, 1000) gives -2,
// not -1, so -1500 ms falls in the second that starts at -2000 with 500 ms left over.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Exactly count digits from position from: "2024" at 0 gives 2024; a short text or a non-digit
// gives false.
bool readDigits(std::string_view s, std::size_t from, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// localtime_r fills this local tm in the process's time zone rather than a shared static one.
std::tm localTm(std::int64_t epochMs) {
  const std::time_t seconds = static_cast<std::time_t>(floorDiv(epochMs, 1000));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return tm;
}

}  // namespace

// fromCivil(1970, 1, 2) gives 1 and fromCivil(1969, 12, 31) gives -1.
Date Date::fromCivil(int year, unsigned month, unsigned day) {
  const sys_days d{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return Date{static_cast<std::int32_t>(d.time_since_epoch().count())};
}

// Each accessor converts the whole day count again, so reading all three parts converts three
// times.
int Date::year() const {
  return int(year_month_day{sys_days{std::chrono::days{days}}}.year());
}
unsigned Date::month() const {
  return unsigned(year_month_day{sys_days{std::chrono::days{days}}}.month());
}
unsigned Date::day() const {
  return unsigned(year_month_day{sys_days{std::chrono::days{days}}}.day());
}

Date localDateOf(std::int64_t epochMs) {
  const std::tm tm = localTm(epochMs);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return Date::fromCivil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday));
}

std::string ymd(Date d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%02u-%02u", d.year(), d.month(), d.day());
  return buf;
}

std::optional<Date> parseYmd(std::string_view text) {
  // The length check keeps the fixed reads at 4, 7 and 8 in range; anything after the tenth
  // character is ignored here.
  if (text.size() < 10) return std::nullopt;
  int y = 0, m = 0, d = 0;
  if (!readDigits(text, 0, 4, y) || text[4] != '-' || !readDigits(text, 5, 2, m) ||
      text[7] != '-' || !readDigits(text, 8, 2, d))
    return std::nullopt;
  const year_month_day date{std::chrono::year{y} / std::chrono::month{unsigned(m)} /
                            std::chrono::day{unsigned(d)}};
  // Rejects dates such as 2023-02-29 or month 13.
  if (!date.ok()) return std::nullopt;
  return Date{static_cast<std::int32_t>(sys_days{date}.time_since_epoch().count())};
}

std::optional<Date> parseYmd(const Value* value) {
  if (!value || value->isNull()) return std::nullopt;
  return parseYmd(value->text());
}

std::string isoLocal(std::int64_t epochMs) {
  const std::tm tm = localTm(epochMs);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                int(epochMs - floorDiv(epochMs, 1000) * 1000));
  return buf;
}

std::optional<std::int64_t> parseIsoLocal(std::string_view text) {
  const auto date = parseYmd(text);
  if (!date) return std::nullopt;
  int hh = 0, mm = 0, ss = 0;
  // Hours, minutes and seconds must be two digits within 23:59:59; the date and time may be split
  // by 'T' or a blank.
  if (text.size() < 19 || (text[10] != 'T' && text[10] != ' ') || !readDigits(text, 11, 2, hh) ||
      text[13] != ':' || !readDigits(text, 14, 2, mm) || text[16] != ':' ||
      !readDigits(text, 17, 2, ss) || hh > 23 || mm > 59 || ss > 59)
    return std::nullopt;
  int millis = 0;
  std::size_t i = 19;
  if (i < text.size() && text[i] == '.') {
    // The first fraction digit counts hundreds of milliseconds: ".5" gives 500; after three digits
    // scale is 0, so ".12345" gives 123.
    int scale = 100;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      millis += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  // Any trailing text, such as a zone suffix "Z", rejects the whole value.
  if (i != text.size()) return std::nullopt;
  std::tm tm{};
  tm.tm_year = date->year() - 1900;
  tm.tm_mon = int(date->month()) - 1;
  tm.tm_mday = int(date->day());
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_sec = ss;
  // -1 lets mktime decide whether daylight saving applies at that local time.
  tm.tm_isdst = -1;
  const std::time_t seconds = mktime(&tm);
  return std::int64_t{seconds} * 1000 + millis;
}

}  // namespace vk
