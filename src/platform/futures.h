// Small helpers for the asynchronous answers the platform gives.
#pragma once

#include <QFuture>
#include <QPromise>
#include <memory>
#include <utility>

namespace vk {

// A future that always ends with a value: a cancelled one (its producer went away without an
// answer) ends with the fallback instead.
template <typename T>
QFuture<T> settledOr(QFuture<T> future, T fallback) {
  return future.onCanceled([fallback = std::move(fallback)] { return fallback; });
}

// A promise to answer once, shared by the callbacks that may give the answer; later answers
// are ignored. Destroying the last copy unanswered cancels the future. Hand the future to one
// waiter: a QFuture runs only the last continuation attached to it.
template <typename T>
class Answer {
 public:
  Answer() : promise_(std::make_shared<QPromise<T>>()) { promise_->start(); }
  QFuture<T> future() const { return promise_->future(); }
  bool pending() const { return !promise_->future().isFinished(); }
  void give(T value) const {
    if (!pending()) return;
    promise_->addResult(std::move(value));
    promise_->finish();
  }

 private:
  std::shared_ptr<QPromise<T>> promise_;
};

}  // namespace vk
