// One-shot timers on the event loop. The program uses Qt's timers; tests and the command line
// use the manual scheduler below, whose time only moves when told to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace vk {

using TimerId = std::uint64_t;

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Runs the task once after the delay, on the event loop's thread.
  virtual TimerId startTimer(int delayMs, std::function<void()> task) = 0;
  // Cancelling a timer that already ran or was cancelled does nothing.
  virtual void cancel(TimerId id) = 0;
};

class ManualScheduler : public Scheduler {
 public:
  TimerId startTimer(int delayMs, std::function<void()> task) override {
    const TimerId id = ++lastId_;
    timers_.emplace(id, Pending{nowMs_ + delayMs, std::move(task)});
    return id;
  }
  void cancel(TimerId id) override { timers_.erase(id); }

  // Moves time on and runs every timer that has come due, in order of their due times.
  void advance(std::int64_t ms) {
    const std::int64_t until = nowMs_ + ms;
    for (;;) {
      auto next = timers_.end();
      for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.dueMs <= until &&
            (next == timers_.end() || it->second.dueMs < next->second.dueMs))
          next = it;
      if (next == timers_.end()) break;
      nowMs_ = next->second.dueMs;
      auto task = std::move(next->second.task);
      timers_.erase(next);
      task();
    }
    nowMs_ = until;
  }
  std::size_t pending() const { return timers_.size(); }

 private:
  struct Pending {
    std::int64_t dueMs;
    std::function<void()> task;
  };
  std::int64_t nowMs_ = 0;
  TimerId lastId_ = 0;
  std::map<TimerId, Pending> timers_;
};

}  // namespace vk
