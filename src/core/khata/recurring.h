// The dates of a recurring rule's entries.
#pragma once

#include <string_view>

#include "core/base/dates.h"

namespace vk {

// The entry after one on the given day: 7 days later for "week"; for any other frequency the
// same day of the next month, held to the 28th, which every month has (31 January is followed
// by 28 February, 15 December by 15 January).
Date nextRepetition(Date day, std::string_view every);

}  // namespace vk
