// The figures a benchmark program notes while it runs, for the summary it prints after the
// table: each beside its target and its baseline from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include "bench_timing.h"

namespace vk::bench {

inline std::map<std::string, double>& figures() {
  static std::map<std::string, double> instance;
  return instance;
}

inline std::optional<double> figure(const std::string& name) {
  const auto found = figures().find(name);
  if (found == figures().end()) return std::nullopt;
  return found->second;
}

inline void note(const std::string& name, double value) {
  figures()[name] = value;
}

// Notes the timing as name_ms and name_cpu_ms, and shows the CPU time beside the wall time.
inline void note(benchmark::State& state, const std::string& name, const Timing& timing) {
  note(name + "_ms", timing.wall.value());
  note(name + "_cpu_ms", timing.cpu.value());
  state.counters["cpu_ms"] = timing.cpu.value();
}

// Times the work between a set-up and a clean-up that are not counted, and notes the timing.
template <typename Setup, typename Work, typename Cleanup>
void timed(benchmark::State& state, const std::string& name, Setup setup, Work work,
           Cleanup cleanup) {
  Timing timing;
  for (auto _ : state) {
    setup();
    const Stopwatch watch;
    work();
    state.SetIterationTime(timing.add(watch));
    cleanup();
  }
  note(state, name, timing);
}

// A set-up or clean-up with nothing to do.
inline void nothing() {}

}  // namespace vk::bench
