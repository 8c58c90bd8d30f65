/*
 * Queues each save and applies the whole queue to the rows and head only while no failure is
 * switched on; a retry replays the queue, so failed saves land in order once the switch is
 * cleared.
 */
#include "support/memory_storage.h"

namespace vk::test {

void MemoryStorage::setAside(std::string_view what, std::string_view content,
                             std::optional<std::int64_t> seq) {
  asideItems.push_back(std::string(what) + ":" + std::string(content));
  // A row that has been set aside no longer reads back.
  if (seq) rows.erase(*seq);
}

void MemoryStorage::write(DocumentChanges changes) {
  kept.push_back(std::move(changes));
  tryKept();
}

void MemoryStorage::retry() {
  ++retries;
  tryKept();
}

void MemoryStorage::tryKept() {
  lastProblem_ = failing;
  if (failing != SaveProblem::None) return;
  for (DocumentChanges& changes : kept) {
    if (changes.clearRecords) rows.clear();
    for (const auto& row : changes.upserts) rows[row.seq] = row.json;
    for (const auto& removal : changes.removals) rows.erase(removal.seq);
    if (changes.head) head = *changes.head;
    writes.push_back(std::move(changes));
  }
  kept.clear();
}

SaveStatus MemoryStorage::status() {
  SaveStatus status;
  // A recorded problem counts only while saves still wait in the queue.
  status.problem = kept.empty() ? SaveProblem::None : lastProblem_;
  return status;
}

}  // namespace vk::test
