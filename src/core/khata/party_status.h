// What the khata derives for one party from its entries.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/dates.h"

namespace vk {

struct PartyStatus {
  std::int64_t balance = 0;      // minor units: what was given minus what was got
  std::optional<Date> oldest;    // the oldest credit not yet paid off
  std::optional<Date> due;       // when that credit falls due
  std::optional<Date> lastDate;  // the latest entry's date

  // Whole days past the due date, 0 when nothing is owed or nothing is late.
  std::int64_t overdueDays(Date today) const {
    if (balance <= 0 || !due || today <= *due) return 0;
    return daysBetween(*due, today);
  }
};

struct KhataTotals {
  std::int64_t toGet = 0;
  std::int64_t toGive = 0;
  int partiesToGet = 0;
};

}  // namespace vk
