#include "platform/qt_scheduler.h"

#include <QTimer>

namespace vk {

QtScheduler::~QtScheduler() {
  for (auto& [id, timer] : timers_) delete timer;
}

TimerId QtScheduler::startTimer(int delayMs, std::function<void()> task) {
  const TimerId id = ++lastId_;
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, timer, [this, id, task = std::move(task)] {
    // The task may start or cancel timers, so the map is settled before it runs; the timer
    // itself goes away once control is back in the event loop.
    fire(id);
    task();
  });
  timers_.emplace(id, timer);
  timer->start(delayMs);
  return id;
}

void QtScheduler::fire(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->deleteLater();
  timers_.erase(it);
}

void QtScheduler::cancel(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

}  // namespace vk
