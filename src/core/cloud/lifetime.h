// Replies may arrive after the object that asked for them is gone: a guarded callback then
// does nothing.
#pragma once

#include <memory>
#include <utility>

namespace vk {

class Lifetime {
 public:
  // Wraps f so that it runs only while this Lifetime (and so its owner) exists.
  template <typename F>
  auto guard(F f) const {
    return [alive = std::weak_ptr<const char>(token_), f = std::move(f)](auto&&... args) mutable {
      if (alive.expired()) return;
      f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace vk
