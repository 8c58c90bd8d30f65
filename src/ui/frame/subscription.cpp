#include "ui/frame/subscription.h"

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

}  // namespace vk::ui
