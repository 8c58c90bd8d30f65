// Redrawing from the services' notifications. A screen follows an observable service (the store,
// the lock, the language, the backup state) for as long as the screen lives:
//
//   observe(this, services.ledger().observers(), [this] { refresh(); });
//
// The subscription ends with the widget, so a deleted page is never called back. The services
// must outlive the widgets that follow them (the application object makes sure of it).
#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

#include "core/base/observers.h"

class QWidget;

namespace vk::ui {

// One subscription to an observer list, ended when this handle is destroyed. Move-only.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Observers& observers, std::function<void()> callback);
  ~Subscription();
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void reset();
  bool active() const { return observers_ != nullptr; }

 private:
  Observers* observers_ = nullptr;
  Observers::Id id_ = 0;
};

// Calls back after every notification for as long as the owner lives.
void observe(QObject* owner, Observers& observers, std::function<void()> callback);

// For a page that may stand behind another tab and whose redraw costs: a notification while the
// page is hidden only notes that it is out of date, and `redraw` runs once when it shows again.
void observeWhileShown(QWidget* page, std::initializer_list<Observers*> observers,
                       std::function<void()> redraw);

}  // namespace vk::ui
