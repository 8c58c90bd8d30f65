// The system clock as Qt sees it: epoch milliseconds and the local calendar day.
#pragma once

#include "core/ports/clock.h"

namespace vk {

class QtClock : public Clock {
 public:
  std::int64_t nowMs() const override;
  Date today() const override;
};

}  // namespace vk
