// A preference store in memory; it can be told to refuse writes, as a full disk would.
#pragma once

#include <map>
#include <string>

#include "core/ports/prefs.h"

namespace vk::test {

// Text and integers are stored in separate maps, so a key saved with setText can't be read by
// integer().
class MemoryPrefs : public Prefs {
 public:
  std::optional<std::string> text(std::string_view key) override {
    const auto found = texts.find(std::string(key));
    if (found == texts.end()) return std::nullopt;
    return found->second;
  }
  std::optional<std::int64_t> integer(std::string_view key) override {
    const auto found = integers.find(std::string(key));
    if (found == integers.end()) return std::nullopt;
    return found->second;
  }
  bool setText(std::string_view key, std::string_view value) override {
    if (refuseWrites) return false;
    texts[std::string(key)] = std::string(value);
    return true;
  }
  bool setInteger(std::string_view key, std::int64_t value) override {
    if (refuseWrites) return false;
    integers[std::string(key)] = value;
    return true;
  }
  bool remove(std::string_view key) override {
    // When writes are refused, set and remove return false and leave both maps as they were; reads
    // still work.
    if (refuseWrites) return false;
    texts.erase(std::string(key));
    // A key is erased from both maps, whichever setter wrote it.
    integers.erase(std::string(key));
    return true;
  }

  std::map<std::string, std::string> texts;
  std::map<std::string, std::int64_t> integers;
  bool refuseWrites = false;
};

}  // namespace vk::test
