#include "core/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace vk {
namespace fs = std::filesystem;
namespace {

// Per connection: a crash or power cut loses at most the last saves, never a save's half.
constexpr const char* kConnectionSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records(seq INTEGER PRIMARY KEY, json TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS set_aside(id INTEGER PRIMARY KEY, at INTEGER NOT NULL,"
    " what TEXT NOT NULL, seq INTEGER, content BLOB NOT NULL);";

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bindBlob(int i, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& bindNull(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  bool run() {
    const int rc = step();
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE;
  }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string_view columnText(sqlite3_stmt* stmt, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(stmt, i))) : std::string_view();
}

sqlite3* openConnection(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  return db;
}

bool configure(sqlite3* db) {
  return sqlite3_exec(db, kConnectionSettings, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool prepareSchema(sqlite3* db) {
  return sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void moveAside(const std::string& path) {
  const std::string target = path + ".unreadable-" + std::to_string(nowMs());
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = (fs::path(folder) / kFileName).string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* reader = openConnection(path);
    if (reader && configure(reader) && prepareSchema(reader)) {
      sqlite3* writer = openConnection(path);
      if (writer && configure(writer))
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, reader, writer));
      sqlite3_close(writer);
    }
    const bool notADatabase = reader && (sqlite3_errcode(reader) == SQLITE_NOTADB ||
                                         sqlite3_errcode(reader) == SQLITE_CORRUPT);
    if (error) *error = reader ? sqlite3_errmsg(reader) : "cannot open " + path;
    sqlite3_close(reader);
    if (!notADatabase) break;
    // Never write over a file we could not read: keep it under another name.
    moveAside(path);
  }
  return nullptr;
}

SqliteStore::SqliteStore(std::string path, sqlite3* reader, sqlite3* writer)
    : path_(std::move(path)), reader_(reader), writer_(writer) {
  worker_ = std::thread([this] { writerLoop(); });
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  sqlite3_close(writer_);
  sqlite3_close(reader_);
}

std::optional<std::string> SqliteStore::text(std::string_view key) {
  Statement q(reader_, "SELECT value FROM prefs WHERE key=?");
  q.bind(1, key);
  if (q.step() != SQLITE_ROW || sqlite3_column_type(q.get(), 0) == SQLITE_NULL) return std::nullopt;
  return std::string(columnText(q.get(), 0));
}

std::optional<std::int64_t> SqliteStore::integer(std::string_view key) {
  Statement q(reader_, "SELECT value FROM prefs WHERE key=?");
  q.bind(1, key);
  if (q.step() != SQLITE_ROW || sqlite3_column_type(q.get(), 0) != SQLITE_INTEGER)
    return std::nullopt;
  return sqlite3_column_int64(q.get(), 0);
}

bool SqliteStore::setText(std::string_view key, std::string_view value) {
  Statement q(reader_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
  return q.bind(1, key).bind(2, value).run();
}

bool SqliteStore::setInteger(std::string_view key, std::int64_t value) {
  Statement q(reader_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
  return q.bind(1, key).bind(2, value).run();
}

bool SqliteStore::remove(std::string_view key) {
  Statement q(reader_, "DELETE FROM prefs WHERE key=?");
  return q.bind(1, key).run();
}

std::optional<std::string> SqliteStore::readHead() {
  return text(kDocumentKey);
}

void SqliteStore::readRows(const std::function<void(std::int64_t, std::string_view)>& row) {
  Statement q(reader_, "SELECT seq, json FROM records ORDER BY seq");
  int rc = SQLITE_ERROR;
  while ((rc = q.step()) == SQLITE_ROW)
    row(sqlite3_column_int64(q.get(), 0), columnText(q.get(), 1));
  if (rc != SQLITE_DONE) keepDamagedCopy();
}

void SqliteStore::keepDamagedCopy() {
  // The file is damaged past the rows read so far: copy it whole before anything else is written.
  if (damageKept_) return;
  damageKept_ = true;
  std::error_code ec;
  const std::string target = path_ + ".damaged-" + std::to_string(nowMs());
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(path_ + suffix, ec)) fs::copy_file(path_ + suffix, target + suffix, ec);
}

void SqliteStore::setAside(std::string_view what, std::string_view content,
                           std::optional<std::int64_t> seq) {
  sqlite3_exec(reader_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  Statement keep(reader_, "INSERT INTO set_aside(at, what, seq, content) VALUES(?, ?, ?, ?)");
  keep.bind(1, nowMs()).bind(2, what).bindBlob(4, content);
  if (seq) {
    keep.bind(3, *seq);
  } else {
    keep.bindNull(3);
  }
  bool ok = keep.run();
  if (ok && seq) {
    Statement drop(reader_, "DELETE FROM records WHERE seq=?");
    ok = drop.bind(1, *seq).run();
  }
  sqlite3_exec(reader_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<std::pair<std::string, std::string>> SqliteStore::setAsideItems() {
  std::vector<std::pair<std::string, std::string>> items;
  Statement q(reader_, "SELECT what, content FROM set_aside ORDER BY id");
  while (q.step() == SQLITE_ROW)
    items.emplace_back(std::string(columnText(q.get(), 0)), std::string(columnText(q.get(), 1)));
  return items;
}

void SqliteStore::write(DocumentChanges changes) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(changes));
  }
  wake_.notify_one();
}

void SqliteStore::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SqliteStore::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) return;
    // Saves that failed before go first, so their rows are not lost.
    std::deque<DocumentChanges> batch = std::move(failed_);
    failed_.clear();
    while (!queue_.empty()) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    busy_ = true;
    lock.unlock();
    bool ok = sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const DocumentChanges& changes : batch) ok = ok && apply(changes);
    ok = ok && sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    lock.lock();
    if (!ok) failed_ = std::move(batch);
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

bool SqliteStore::apply(const DocumentChanges& changes) {
  if (changes.clearRecords &&
      sqlite3_exec(writer_, "DELETE FROM records", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  Statement upsert(writer_, "INSERT OR REPLACE INTO records(seq, json) VALUES(?, ?)");
  for (const auto& row : changes.upserts)
    if (!upsert.bind(1, row.seq).bind(2, row.json).run()) return false;
  Statement drop(writer_, "DELETE FROM records WHERE seq=?");
  for (std::int64_t seq : changes.removals)
    if (!drop.bind(1, seq).run()) return false;
  if (changes.head) {
    Statement head(writer_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
    if (!head.bind(1, kDocumentKey).bind(2, *changes.head).run()) return false;
  }
  return true;
}

}  // namespace vk
