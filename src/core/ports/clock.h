// Where "now" comes from: the system in the program, a hand-set clock in tests.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/base/dates.h"

namespace vk {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the Unix epoch.
  virtual std::int64_t nowMs() const = 0;
  // The local calendar day that "today" means.
  virtual Date today() const { return localDateOf(nowMs()); }
};

class SystemClock : public Clock {
 public:
  std::int64_t nowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace vk
