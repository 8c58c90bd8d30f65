// The preference store on SQLite: one file in the data folder holding the preferences and the
// record store's document. Saves are written by a worker thread, each in one transaction, so
// a crash or power cut leaves the last complete save. One program at a time opens it for
// writing; any number may read it beside that one.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/ports/document_storage.h"
#include "core/ports/prefs.h"
#include "core/store/write_lock.h"

struct sqlite3;

namespace vk {

enum class StoreAccess {
  Write,     // holds the folder's write lock until closed
  ReadOnly,  // reads the last saved state and writes nothing, not even a table
};

struct StoreOptions {
  StoreAccess access = StoreAccess::Write;
  StoreUser user = StoreUser::Command;  // who holds the write lock, for the others' message
  int waitForCommandMs = 0;             // how long to wait while a command holds the lock
  int busyTimeoutMs = 10000;            // how long a write waits for another program's lock
};

// Why a store could not be opened.
struct OpenProblem {
  bool inUse = false;                 // another program holds the write lock
  StoreUser holder = StoreUser::App;  // that program, when inUse
  std::string detail;                 // otherwise why the folder or file cannot be used
};

class SqliteStore : public Prefs, public DocumentStorage {
 public:
  // Opens or creates the store in the folder (created, owner-only, when missing). A file that is
  // no database is kept aside and a fresh store starts; a damaged one is rebuilt from what can
  // still be read, and kept aside as it was found. None when the store cannot be used at all.
  static std::unique_ptr<SqliteStore> open(const std::string& folder, const StoreOptions& options,
                                           OpenProblem* problem);
  // For writing, as a command that does not wait.
  static std::unique_ptr<SqliteStore> open(const std::string& folder, std::string* error = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  static constexpr const char* kFileName = "vantro.sqlite";
  static constexpr const char* kDocumentKey = "vantro_db_v1";

  std::optional<std::string> text(std::string_view key) override;
  std::optional<std::int64_t> integer(std::string_view key) override;
  bool setText(std::string_view key, std::string_view value) override;
  bool setInteger(std::string_view key, std::int64_t value) override;
  bool remove(std::string_view key) override;

  std::optional<std::string> readHead() override;
  void readRows(const std::function<void(std::int64_t, std::string_view)>& row) override;
  void setAside(std::string_view what, std::string_view content,
                std::optional<std::int64_t> seq) override;
  std::optional<StorageDamage> damage() override;
  void write(DocumentChanges changes) override;
  SaveStatus status() override;
  SaveStatus flush() override;
  void retry() override;

  // What was set aside so far, oldest first (for rescue and for tests).
  std::vector<std::pair<std::string, std::string>> setAsideItems();
  const std::string& path() const { return path_; }
  bool readOnly() const { return options_.access == StoreAccess::ReadOnly; }

 private:
  struct PrefRead;

  SqliteStore(std::string path, const StoreOptions& options, std::optional<WriteLock> lock);
  std::string connect();
  std::string connectForWriting();
  std::string connectForReading();
  // Opens both connections of a store open for writing and prepares the tables; SQLite's code.
  int openConnections(std::string& error);
  void disconnect();

  PrefRead readPref(std::string_view key);

  // Damage: noted once; a store open for writing rebuilds itself once from what can be read.
  bool repairAfter(int rc);
  bool rebuild();
  void setAsideWholeFile();
  std::string keptName() const;
  void moveJournalsTo(const std::string& kept);
  bool repairWantedByWriter();

  void writerLoop();
  int apply(const DocumentChanges& changes);
  void waitUntilIdle();

  std::string path_;
  StoreOptions options_;
  std::optional<WriteLock> lock_;

  // Guards the reading connection and the swap of both connections when the file is rebuilt.
  std::recursive_mutex connection_;
  sqlite3* reader_ = nullptr;  // the callers' threads: preferences and reading the document
  sqlite3* writer_ = nullptr;  // the worker thread: saves of the document
  std::optional<StorageDamage> damage_;
  bool rebuiltOnce_ = false;

  std::mutex mutex_;  // guards what follows; taken after connection_ when both are needed
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<DocumentChanges> queue_;
  std::deque<DocumentChanges> failed_;  // kept and tried again with the next save or retry
  SaveProblem problem_ = SaveProblem::None;
  bool repairWanted_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vk
