// A list of callbacks told after a change; how services let screens redraw.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vk {

class Observers {
 public:
  using Id = std::uint64_t;

  Id subscribe(std::function<void()> callback) {
    callbacks_.emplace_back(++lastId_, std::move(callback));
    return lastId_;
  }
  void unsubscribe(Id id) {
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
  }
  // Works on a copy, so a callback may subscribe or unsubscribe while being told.
  void notify() const {
    const auto callbacks = callbacks_;
    for (const auto& entry : callbacks) entry.second();
  }

 private:
  Id lastId_ = 0;
  std::vector<std::pair<Id, std::function<void()>>> callbacks_;
};

}  // namespace vk
