#include "support/memory_storage.h"

namespace vk::test {

void MemoryStorage::setAside(std::string_view what, std::string_view content,
                             std::optional<std::int64_t> seq) {
  asideItems.push_back(std::string(what) + ":" + std::string(content));
  if (seq) rows.erase(*seq);
}

void MemoryStorage::write(DocumentChanges changes) {
  if (changes.clearRecords) rows.clear();
  for (const auto& row : changes.upserts) rows[row.seq] = row.json;
  for (std::int64_t seq : changes.removals) rows.erase(seq);
  if (changes.head) head = *changes.head;
  writes.push_back(std::move(changes));
}

}  // namespace vk::test
