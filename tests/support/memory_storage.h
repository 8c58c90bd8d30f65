// Document storage in memory: what a save wrote, readable back as a later start would.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/document_storage.h"

namespace vk::test {

class MemoryStorage : public DocumentStorage {
 public:
  std::optional<std::string> readHead() override { return head; }
  void readRows(const std::function<void(std::int64_t, std::string_view)>& row) override {
    const auto snapshot = rows;  // setting a row aside drops it while we walk
    for (const auto& [seq, json] : snapshot) row(seq, json);
  }
  void setAside(std::string_view what, std::string_view content,
                std::optional<std::int64_t> seq) override;
  void write(DocumentChanges changes) override;
  void flush() override {}

  std::optional<std::string> head;
  std::map<std::int64_t, std::string> rows;
  std::vector<std::string> asideItems;
  std::vector<DocumentChanges> writes;  // every save, in order
};

}  // namespace vk::test
