// What the benchmarks share: the shop's clock, and timing that reports wall time as manual time
// beside the calling thread's CPU time, which a busy machine inflates much less.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/base/dates.h"
#include "core/ports/clock.h"

namespace vk::bench {

inline const Date kLastDay = Date::fromCivil(2025, 3, 31);

// The store's clock stands at the evening of the shop's last day (17:30 in Kolkata).
class ShopClock : public Clock {
 public:
  std::int64_t nowMs() const override { return kLastDay.days * 86'400'000LL + 12 * 3'600'000LL; }
};

inline double threadCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Wall-clock time of a piece of work (it covers what the storage's writer thread does while
// the caller waits), and the CPU time of the calling thread.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()), cpuStart_(threadCpuSeconds()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  double cpuSeconds() const { return threadCpuSeconds() - cpuStart_; }

 private:
  std::chrono::steady_clock::time_point start_;
  double cpuStart_;
};

// Mean of the figures of the iterations of one benchmark run.
class Mean {
 public:
  void add(double v) {
    total_ += v;
    ++count_;
  }
  double value() const { return count_ ? total_ / double(count_) : 0.0; }

 private:
  double total_ = 0;
  int count_ = 0;
};

// Wall and CPU time of the iterations, in milliseconds.
struct Timing {
  Mean wall, cpu;
  // Adds the stopwatch's reading, times the scale, and returns the wall time, for
  // SetIterationTime.
  double add(const Stopwatch& watch, double scale = 1) {
    const double seconds = watch.seconds() * scale;
    wall.add(seconds * 1e3);
    cpu.add(watch.cpuSeconds() * scale * 1e3);
    return seconds;
  }
};

// One figure in a printf pattern, for the summaries.
inline std::string format(const char* pattern, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, value);
  return buf;
}

}  // namespace vk::bench
