// The periods the reports are asked for: today, this week, this month, last month, this
// financial year, or days the user picked.
#pragma once

#include <optional>

#include "core/base/dates.h"

namespace vk {

// Both days included.
struct DateRange {
  Date first;
  Date last;
  bool contains(Date day) const { return first <= day && day <= last; }
  friend bool operator==(const DateRange&, const DateRange&) = default;
};

enum class ReportPeriod { Today, Week, Month, LastMonth, FinancialYear, Custom };

// The days of the period as of `today`. The week starts on Monday; the financial year on
// 1 April. Custom without picked days is this month.
DateRange periodRange(ReportPeriod period, Date today,
                      const std::optional<DateRange>& picked = std::nullopt);

}  // namespace vk
