// Document storage in memory: what a save wrote, readable back as a later start would. A switch
// makes writes fail, as a full disk would, until it is turned off.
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
  std::optional<StorageDamage> damage() override { return foundDamage; }
  void write(DocumentChanges changes) override;
  SaveStatus status() override;
  SaveStatus flush() override { return status(); }
  void retry() override;

  // While set, every write fails for this reason and its changes are kept.
  SaveProblem failing = SaveProblem::None;

  std::optional<std::string> head;
  std::map<std::int64_t, std::string> rows;
  std::vector<std::string> asideItems;
  std::vector<DocumentChanges> writes;  // every save that reached the rows, in order
  std::vector<DocumentChanges> kept;    // saves that failed, waiting to be tried again
  int retries = 0;
  std::optional<StorageDamage> foundDamage;

 private:
  void tryKept();
  SaveProblem lastProblem_ = SaveProblem::None;
};

}  // namespace vk::test
