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
    std::int64_t seq;  // the record's place in insertion order
    std::string uid;   // the record it holds; a row of another record is never written over
    std::string json;
  };
  std::vector<Row> upserts;
  // Stored rows that held an extra copy of a record: the row at `seq`, if it still holds `uid`
  // or nothing readable.
  struct Removal {
    std::int64_t seq;
    std::string uid;
  };
  std::vector<Removal> removals;
  std::optional<std::string> head;  // the document without its records, when it changed
};

// Why changes could not be written.
enum class SaveProblem {
  None,
  DiskFull,     // no space left (or the system's file size limit reached)
  ReadOnly,     // the file or folder cannot be written, or the store was opened for reading
  Locked,       // another program kept the file locked past the time-out
  Damaged,      // the file is damaged
  WriteFailed,  // any other failure of the disk
};

struct SaveStatus {
  bool pending = false;                     // handed over and not yet tried
  SaveProblem problem = SaveProblem::None;  // why the changes still kept were not written
  bool saved() const { return !pending && problem == SaveProblem::None; }
};

// What reading found when the stored file itself was damaged.
struct StorageDamage {
  std::string keptAt;  // the damaged file, kept as it was found
  // The store goes on in a sound file holding everything that could be read; false when the
  // damaged file is still the one in use (opened for reading only, or no room to rebuild).
  bool rebuilt = false;
};

class DocumentStorage {
 public:
  virtual ~DocumentStorage() = default;

  // The stored head text (none when there is none); it may also hold a whole document with
  // "recs", as older saves wrote it.
  virtual std::optional<std::string> readHead() = 0;
  // Calls back with each stored record row that can be read, in insertion order.
  virtual void readRows(
      const std::function<void(std::int64_t seq, std::string_view json)>& row) = 0;
  // Moves text that could not be read out of the way, kept for rescue, and drops it from the
  // document so that no later save writes over it.
  virtual void setAside(std::string_view what, std::string_view content,
                        std::optional<std::int64_t> seq) = 0;
  // Whether reading so far found the file damaged.
  virtual std::optional<StorageDamage> damage() = 0;

  // Hands a save over; may return before the write has reached the disk. Changes that fail to
  // be written are kept and written first by the next write or retry.
  virtual void write(DocumentChanges changes) = 0;
  // Where the writes handed over so far stand, without waiting.
  virtual SaveStatus status() = 0;
  // Waits until every write handed over so far was tried, and says how it went.
  virtual SaveStatus flush() = 0;
  // Tries the kept changes again; returns at once.
  virtual void retry() = 0;
};

}  // namespace vk
