/*
 * Checks date parsing and formatting. parseYmd needs a zero-padded year-month-day at the start of
 * the text, checks it against the calendar and ignores anything after the tenth character. ymd
 * pads month and day. The local-time functions convert epoch milliseconds and expect the process
 * time zone to be UTC+5:30.
 */
#include <gtest/gtest.h>

#include "core/base/dates.h"
#include "core/base/value.h"

namespace vk {
namespace {

// Rejected: unpadded fields, other separators, month 13 and a leap day in a non-leap year.
// Accepted: a trailing time or any text after the date.
TEST(Dates, ParseYmdTakesTheFirstTenCharactersOfACalendarDate) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  const Case cases[] = {
      {"2024-03-05", Date::fromCivil(2024, 3, 5)},
      {"2024-03-05T10:11:12", Date::fromCivil(2024, 3, 5)},
      {"2024-03-05 and more", Date::fromCivil(2024, 3, 5)},
      {"2024-02-29", Date::fromCivil(2024, 2, 29)},
      {"2024-3-5", std::nullopt},
      {"", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024/03/05", std::nullopt},
      {"abcd-ef-gh", std::nullopt},
  };
  // Streaming the text names the failing case in the report.
  for (const Case& c : cases) EXPECT_EQ(parseYmd(std::string_view(c.text)), c.expected) << c.text;
}

TEST(Dates, ParseYmdOfAValueReadsItsText) {
  // A null pointer and a null Value both give nullopt; only a text value is parsed.
  EXPECT_EQ(parseYmd(static_cast<const Value*>(nullptr)), std::nullopt);
  const Value null;
  EXPECT_EQ(parseYmd(&null), std::nullopt);
  const Value text("2025-01-31");
  EXPECT_EQ(parseYmd(&text), Date::fromCivil(2025, 1, 31));
}

TEST(Dates, YmdPadsMonthAndDay) {
  EXPECT_EQ(ymd(Date::fromCivil(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(ymd(Date::fromCivil(1999, 12, 31)), "1999-12-31");
  // Adding 27 days to the 5th of a 31-day month crosses into the next month and lands on its 1st.
  EXPECT_EQ(ymd(Date::fromCivil(2024, 3, 5).plusDays(27)), "2024-04-01");
}

TEST(Dates, LocalDateAndTimeFollowTheTimeZone) {
  // 2024-03-19 20:00 UTC is already the 20th in Kolkata (UTC+5:30).
  const std::int64_t ms = 1710878400000;
  EXPECT_EQ(ymd(localDateOf(ms)), "2024-03-20");
  // The 45 extra milliseconds are printed as three digits, .045.
  EXPECT_EQ(isoLocal(ms + 45), "2024-03-20T01:30:00.045");
  EXPECT_EQ(parseIsoLocal("2024-03-20T01:30:00.045"), ms + 45);
  // A time without milliseconds parses as .000. An hour of 25 or a date with no time part gives
  // nullopt.
  EXPECT_EQ(parseIsoLocal("2024-03-20T01:30:00"), ms);
  EXPECT_EQ(parseIsoLocal("2024-03-20T25:30:00"), std::nullopt);
  EXPECT_EQ(parseIsoLocal("2024-03-20"), std::nullopt);
}

}  // namespace
}  // namespace vk
