// The key-value preference store: texts and integers that survive restarts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Prefs {
 public:
  virtual ~Prefs() = default;
  // None when the key is absent or the store cannot be read.
  virtual std::optional<std::string> text(std::string_view key) = 0;
  virtual std::optional<std::int64_t> integer(std::string_view key) = 0;
  // False when the value could not be written.
  virtual bool setText(std::string_view key, std::string_view value) = 0;
  virtual bool setInteger(std::string_view key, std::int64_t value) = 0;
  virtual bool remove(std::string_view key) = 0;
};

}  // namespace vk
