// A clock that stands still until a test moves it.
#pragma once

#include "core/ports/clock.h"

namespace vk::test {

class ManualClock : public Clock {
 public:
  // 2024-03-20 10:00 in Kolkata.
  static constexpr std::int64_t kDefaultMs = 1710909000000;

  explicit ManualClock(std::int64_t ms = kDefaultMs) : ms_(ms) {}
  std::int64_t nowMs() const override { return ms_; }
  void set(std::int64_t ms) { ms_ = ms; }
  void advance(std::int64_t ms) { ms_ += ms; }

 private:
  std::int64_t ms_;
};

}  // namespace vk::test
