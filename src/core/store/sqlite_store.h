// The preference store on SQLite: one file in the data folder holding the preferences and the
// record store's document. Saves are written by a worker thread, each in one transaction, so
// a crash or power cut leaves the last complete save.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/ports/document_storage.h"
#include "core/ports/prefs.h"

struct sqlite3;

namespace vk {

class SqliteStore : public Prefs, public DocumentStorage {
 public:
  // Opens or creates the store in the folder (created when missing). A file that is not a
  // readable database is moved aside under a new name and a fresh store is started. None when
  // the folder cannot be used at all; the reason goes to `error`.
  static std::unique_ptr<SqliteStore> open(const std::string& folder, std::string* error = nullptr);
  ~SqliteStore() override;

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
  void write(DocumentChanges changes) override;
  void flush() override;

  // What was set aside so far, oldest first (for rescue and for tests).
  std::vector<std::pair<std::string, std::string>> setAsideItems();
  const std::string& path() const { return path_; }

 private:
  SqliteStore(std::string path, sqlite3* reader, sqlite3* writer);
  void writerLoop();
  bool apply(const DocumentChanges& changes);
  void keepDamagedCopy();

  std::string path_;
  sqlite3* reader_;  // the caller's thread: preferences and reading the document
  sqlite3* writer_;  // the worker thread: saves of the document

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<DocumentChanges> queue_;
  std::deque<DocumentChanges> failed_;  // kept and tried again with the next save
  bool busy_ = false;
  bool stopping_ = false;
  bool damageKept_ = false;
  std::thread worker_;
};

}  // namespace vk
