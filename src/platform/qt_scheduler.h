// One-shot timers on the Qt event loop of the thread that starts them.
#pragma once

#include <QObject>
#include <unordered_map>

#include "core/ports/scheduler.h"

class QTimer;

namespace vk {

class QtScheduler : public Scheduler {
 public:
  QtScheduler() = default;
  ~QtScheduler() override;
  QtScheduler(const QtScheduler&) = delete;
  QtScheduler& operator=(const QtScheduler&) = delete;

  TimerId startTimer(int delayMs, std::function<void()> task) override;
  void cancel(TimerId id) override;
  std::size_t pending() const { return timers_.size(); }

 private:
  void fire(TimerId id);

  TimerId lastId_ = 0;
  std::unordered_map<TimerId, QTimer*> timers_;
};

}  // namespace vk
