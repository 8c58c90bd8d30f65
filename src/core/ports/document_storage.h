// Where the record store keeps its document. The document is held as one row per record plus
// a small head (current book, sync state), so that a save writes what changed, not the khata.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// What one save hands to the storage: taken on the caller's thread, written whole or not at all.
struct DocumentChanges {
  bool clearRecords = false;  // drop every stored record before the upserts
  struct Row {
    std::int64_t seq;  // the record's place in insertion order; its key in storage
    std::string json;
  };
  std::vector<Row> upserts;
  std::vector<std::int64_t> removals;
  std::optional<std::string> head;  // the document without its records, when it changed
};

class DocumentStorage {
 public:
  virtual ~DocumentStorage() = default;

  // The stored head text (none when there is none); it may also hold a whole document with
  // "recs", as older saves wrote it.
  virtual std::optional<std::string> readHead() = 0;
  // Calls back with each stored record row in insertion order.
  virtual void readRows(
      const std::function<void(std::int64_t seq, std::string_view json)>& row) = 0;
  // Moves text that could not be read out of the way, kept for rescue, and drops it from the
  // document so that no later save writes over it.
  virtual void setAside(std::string_view what, std::string_view content,
                        std::optional<std::int64_t> seq) = 0;

  // Writes a save; may return before the write has reached the disk.
  virtual void write(DocumentChanges changes) = 0;
  // Waits until every write handed over so far is on disk.
  virtual void flush() = 0;
};

}  // namespace vk
