/*
 * Turns a report period and today's date into the first and last day it covers. Only Custom reads
 * the picked range. Month, and Custom without picked days, fall through to the first of this
 * month.
 */
#include "core/khata/report_period.h"

namespace vk {
namespace {

Date firstOfMonth(Date day) {
  return Date::fromCivil(day.year(), day.month(), 1);
}

// Monday is day 1 of the week, Sunday day 7. 1 January 1970 was a Thursday (day 4).
int weekday(Date day) {
  // The double modulo keeps days before 1970 in 0 to 6. Example: days 4 gives fromThursday 4 and
  // (4 + 3) % 7 + 1 = 1, a Monday; days 0 gives 4, a Thursday.
  const int fromThursday = ((day.days % 7) + 7) % 7;
  return (fromThursday + 3) % 7 + 1;
}

}  // namespace

DateRange periodRange(ReportPeriod period, Date today, const std::optional<DateRange>& picked) {
  switch (period) {
    case ReportPeriod::Today:
      return {today, today};
    case ReportPeriod::Week:
      return {today.plusDays(-(weekday(today) - 1)), today};
    case ReportPeriod::LastMonth: {
      const Date thisMonth = firstOfMonth(today);
      // The day before the first of this month is last month's last day, whatever that month's
      // length.
      const Date lastDay = thisMonth.plusDays(-1);
      return {firstOfMonth(lastDay), lastDay};
    }
    case ReportPeriod::FinancialYear: {
      const int year = today.month() >= 4 ? today.year() : today.year() - 1;
      return {Date::fromCivil(year, 4, 1), today};
    }
    case ReportPeriod::Custom:
      if (picked) return *picked;
      break;
    case ReportPeriod::Month:
      break;
  }
  return {firstOfMonth(today), today};
}

}  // namespace vk
