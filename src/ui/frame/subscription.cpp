/*
 * Ties observer-list subscriptions to Qt object lifetimes. Subscription holds an observer list and
 * an id and unsubscribes on reset or destruction. observe wraps one in a holder made a child of
 * the owner, so Qt's deletion of children ends it. observeWhileShown adds a ShownRedraw child that
 * watches the page's Show events, and its subscriptions belong to it, so they end with the page.
 */
#include "ui/frame/subscription.h"

#include <QEvent>
#include <QWidget>
#include <memory>
#include <utility>

namespace vk::ui {
namespace {

// Holds a subscription as a child of its owner, so it ends when the owner is destroyed.
class SubscriptionHolder : public QObject {
 public:
  SubscriptionHolder(QObject* owner, Subscription subscription)
      : QObject(owner), subscription_(std::move(subscription)) {}

 private:
  Subscription subscription_;
};

// Redraws its page from the notifications while the page shows, and once when it shows again
// after notifications came while it was hidden.
class ShownRedraw : public QObject {
 public:
  ShownRedraw(QWidget* page, std::function<void()> redraw)
      : QObject(page), page_(page), redraw_(std::move(redraw)) {
    page->installEventFilter(this);
  }

  // Many notifications while hidden cost a single redraw later, since each one only sets the flag.
  void changed() {
    if (page_->isVisible())
      redraw_();
    else
      stale_ = true;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == page_ && event->type() == QEvent::Show && stale_) {
      stale_ = false;
      redraw_();
    }
    // The base result is returned, so the Show event still reaches the page.
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* page_;
  std::function<void()> redraw_;
  bool stale_ = false;
};

}  // namespace

Subscription::Subscription(Observers& observers, std::function<void()> callback)
    : observers_(&observers), id_(observers.subscribe(std::move(callback))) {}

Subscription::~Subscription() {
  reset();
}

Subscription::Subscription(Subscription&& other) noexcept
    : observers_(std::exchange(other.observers_, nullptr)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // This handle's own subscription ends before it takes over the other's; the self-check keeps a
    // self-move from ending it.
    reset();
    observers_ = std::exchange(other.observers_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Subscription::reset() {
  if (observers_) observers_->unsubscribe(id_);
  observers_ = nullptr;
  id_ = 0;
}

void observe(QObject* owner, Observers& observers, std::function<void()> callback) {
  new SubscriptionHolder(owner, Subscription(observers, std::move(callback)));
}

void observeWhileShown(QWidget* page, std::initializer_list<Observers*> observers,
                       std::function<void()> redraw) {
  auto* follower = new ShownRedraw(page, std::move(redraw));
  // The callback's raw follower pointer stays valid because each subscription is a child of
  // follower and dies with it.
  for (Observers* each : observers) observe(follower, *each, [follower] { follower->changed(); });
}

}  // namespace vk::ui
