#include "core/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/base/files.h"
#include "core/store/sqlite_salvage.h"
#include "core/store/sqlite_statement.h"

namespace vk {
namespace fs = std::filesystem;
using sql::Statement;

namespace {

// Per connection: a crash or power cut loses at most the last saves, never a save's half.
constexpr const char* kConnectionSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records(seq INTEGER PRIMARY KEY, json TEXT NOT NULL, uid TEXT);"
    "CREATE TABLE IF NOT EXISTS set_aside(id INTEGER PRIMARY KEY, at INTEGER NOT NULL,"
    " what TEXT NOT NULL, seq INTEGER, content BLOB NOT NULL);";
// Each row knows the record it holds, so that a save can never write over another record.
constexpr const char* kUidIndex = "CREATE UNIQUE INDEX IF NOT EXISTS records_uid ON records(uid)";
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

sqlite3* openConnection(const std::string& path, int flags, int busyTimeoutMs) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  return db;
}

std::string errorOf(sqlite3* db, const std::string& path) {
  return db ? sqlite3_errmsg(db) : "cannot open " + path;
}

bool hasColumn(sqlite3* db, const char* table, const char* column) {
  Statement q(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
  q.bind(1, std::string_view(table)).bind(2, std::string_view(column));
  return q.step() == SQLITE_ROW;
}

// Stores written before rows knew their record get the uid column. Where an older save left two
// rows of one record, the first keeps the uid (loading keeps the record in that place) and the
// other goes at the next save.
int addUidColumn(sqlite3* db) {
  const std::string fill = "UPDATE records SET uid = " + sql::uidOfJson("json");
  const std::string steps[] = {
      "BEGIN IMMEDIATE",
      "ALTER TABLE records ADD COLUMN uid TEXT",
      fill,
      "UPDATE records SET uid = NULL WHERE uid IS NOT NULL AND seq NOT IN"
      " (SELECT MIN(seq) FROM records WHERE uid IS NOT NULL GROUP BY uid)",
      kUidIndex,
      "COMMIT",
  };
  for (const std::string& step : steps) {
    if (const int rc = sql::exec(db, step.c_str()); rc != SQLITE_OK) {
      sql::exec(db, "ROLLBACK");
      return rc;
    }
  }
  return SQLITE_OK;
}

// The tables, made when missing. Writes nothing when they are all there.
int prepareSchema(sqlite3* db) {
  if (const int rc = sql::exec(db, kSchema); rc != SQLITE_OK) return rc;
  if (!hasColumn(db, "records", "uid")) return addUidColumn(db);
  return sql::exec(db, kUidIndex);
}

// A new store file, the owner's only; SQLite gives its journal files the same mode.
bool createPrivateFile(const std::string& path) {
  const int fd = openOwnerOnly(path, O_RDWR | O_CREAT | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void restrictStoreFiles(const std::string& path) {
  restrictToOwner(path);
  for (const char* suffix : kJournalSuffixes) restrictToOwner(path + suffix);
}

// Why a write failed, as the user can act on it.
SaveProblem problemOf(int rc, int systemErrno) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return SaveProblem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SaveProblem::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SaveProblem::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return SaveProblem::Damaged;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      switch (systemErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
          return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
          return SaveProblem::ReadOnly;
        default:
          return SaveProblem::WriteFailed;
      }
    default:
      return SaveProblem::WriteFailed;
  }
}

// Whether a write failed for want of room: the disk is all but full, or the store's files have
// reached the largest size the system lets this program write. SQLite does not always keep the
// system's reason for a failed write, so the failure is explained by what is found afterwards.
bool outOfRoom(const std::string& path) {
  constexpr std::uintmax_t kMargin = 1 << 20;
  struct statvfs disk {};
  if (::statvfs(fs::path(path).parent_path().c_str(), &disk) == 0 &&
      std::uintmax_t(disk.f_bavail) * disk.f_frsize < kMargin)
    return true;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  std::error_code ec;
  for (const std::string& file : {path, path + "-wal"}) {
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size + kMargin >= limit.rlim_cur) return true;
  }
  return false;
}

// Keeps the damaged file under a name of its own without copying it: a second name for the same
// file where the file system allows it, else a copy.
bool keepUnderName(const std::string& path, const std::string& kept) {
  std::error_code ec;
  fs::create_hard_link(path, kept, ec);
  if (ec) fs::copy_file(path, kept, ec);
  if (ec) return false;
  restrictToOwner(kept);
  return true;
}

}  // namespace

struct SqliteStore::PrefRead {
  int rc = SQLITE_DONE;
  int type = SQLITE_NULL;
  std::string text;
  std::int64_t integer = 0;
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& folder, std::string* error) {
  OpenProblem problem;
  auto store = open(folder, StoreOptions{}, &problem);
  if (!store && error)
    *error = problem.inUse ? "the store is in use by another program" : problem.detail;
  return store;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& folder,
                                               const StoreOptions& options, OpenProblem* problem) {
  OpenProblem ignored;
  OpenProblem& why = problem ? *problem : ignored;
  if (std::string made = makeFolder(folder); !made.empty()) {
    why.detail = made;
    return nullptr;
  }
  const std::string path = (fs::path(folder) / kFileName).string();
  std::optional<WriteLock> lock;
  if (options.access == StoreAccess::Write) {
    WriteLock::Refusal refusal;
    lock = WriteLock::take(folder, options.user, options.waitForCommandMs, &refusal);
    if (!lock) {
      why.inUse = refusal.inUse;
      why.holder = refusal.holder;
      why.detail = refusal.error;
      return nullptr;
    }
    // A file size limit must end in a failed save that is reported, not in a killed program.
    std::signal(SIGXFSZ, SIG_IGN);
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(path, options, std::move(lock)));
  if (std::string failed = store->connect(); !failed.empty()) {
    why.detail = failed;
    return nullptr;
  }
  if (!store->readOnly()) store->worker_ = std::thread([s = store.get()] { s->writerLoop(); });
  return store;
}

SqliteStore::SqliteStore(std::string path, const StoreOptions& options,
                         std::optional<WriteLock> lock)
    : path_(std::move(path)), options_(options), lock_(std::move(lock)) {}

SqliteStore::~SqliteStore() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  disconnect();
}

std::string SqliteStore::connect() {
  return readOnly() ? connectForReading() : connectForWriting();
}

std::string SqliteStore::connectForReading() {
  std::error_code ec;
  if (fs::exists(path_, ec)) {
    constexpr const char* kReadSchema = "SELECT 1 FROM sqlite_schema LIMIT 1";
    reader_ = openConnection(path_, SQLITE_OPEN_READONLY, options_.busyTimeoutMs);
    if (!reader_ || sql::exec(reader_, "PRAGMA query_only=1") != SQLITE_OK)
      return errorOf(reader_, path_);
    if (sql::exec(reader_, kReadSchema) == SQLITE_OK) return {};
    if (!sql::isDamage(sqlite3_extended_errcode(reader_))) return errorOf(reader_, path_);
    // Damaged: read what can be read, and leave the file as it is for the next writer to rebuild.
    damage_ = StorageDamage{path_, false};
    sql::readPastDamage(reader_);
    if (sql::exec(reader_, kReadSchema) == SQLITE_OK) return {};
    sqlite3_close(reader_);
  }
  // No store yet: an empty one that lives in memory, so that nothing is created on disk.
  reader_ = openConnection(":memory:", SQLITE_OPEN_READWRITE, options_.busyTimeoutMs);
  if (!reader_ || prepareSchema(reader_) != SQLITE_OK) return errorOf(reader_, path_);
  return {};
}

int SqliteStore::openConnections(std::string& error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  reader_ = openConnection(path_, flags, options_.busyTimeoutMs);
  int rc = reader_ ? sql::exec(reader_, kConnectionSettings) : SQLITE_CANTOPEN;
  if (rc == SQLITE_OK) rc = prepareSchema(reader_);
  if (rc == SQLITE_OK) {
    writer_ = openConnection(path_, flags, options_.busyTimeoutMs);
    rc = writer_ ? sql::exec(writer_, kConnectionSettings) : SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) error = errorOf(writer_, path_);
  } else {
    error = errorOf(reader_, path_);
  }
  return rc == SQLITE_OK || !reader_ ? rc : sqlite3_extended_errcode(reader_);
}

std::string SqliteStore::connectForWriting() {
  std::error_code ec;
  if (fs::exists(path_, ec)) {
    restrictStoreFiles(path_);
  } else if (!createPrivateFile(path_)) {
    return std::strerror(errno);
  }
  std::string error;
  const int rc = openConnections(error);
  if (rc == SQLITE_OK) return {};
  if (!sql::isDamage(rc) || !reader_) return error;
  // A file that is no database gives nothing to read; a damaged one is rebuilt from what can be
  // read. Either way the file as it was found is kept aside, and the store goes on in a sound one.
  if ((rc & 0xff) != SQLITE_NOTADB && rebuild()) return {};
  setAsideWholeFile();
  if (!createPrivateFile(path_)) return std::strerror(errno);
  return openConnections(error) == SQLITE_OK ? std::string() : error;
}

void SqliteStore::disconnect() {
  sqlite3_close(writer_);
  sqlite3_close(reader_);
  writer_ = nullptr;
  reader_ = nullptr;
}

// --- Damage ------------------------------------------------------------------------------------

std::string SqliteStore::keptName() const {
  return path_ + ".damaged-" + std::to_string(nowMs());
}

void SqliteStore::moveJournalsTo(const std::string& kept) {
  // The damaged file's journal belongs with it; left here it would be read into the next file.
  std::error_code ec;
  for (const char* suffix : kJournalSuffixes)
    if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, kept + suffix, ec);
}

void SqliteStore::setAsideWholeFile() {
  disconnect();
  const std::string kept = keptName();
  std::error_code ec;
  fs::rename(path_, kept, ec);
  moveJournalsTo(kept);
  damage_ = StorageDamage{kept, true};
  rebuiltOnce_ = true;
}

bool SqliteStore::rebuild() {
  rebuiltOnce_ = true;
  const std::string fresh = path_ + ".rebuilt";
  std::error_code ec;
  fs::remove(fresh, ec);
  fs::remove(fresh + "-journal", ec);
  sqlite3* sound = createPrivateFile(fresh)
                       ? openConnection(fresh, SQLITE_OPEN_READWRITE, options_.busyTimeoutMs)
                       : nullptr;
  const bool copied = sound && sql::exec(sound, "PRAGMA synchronous=FULL") == SQLITE_OK &&
                      prepareSchema(sound) == SQLITE_OK && sql::copyReadable(reader_, sound);
  sqlite3_close(sound);
  if (!copied) {
    fs::remove(fresh, ec);
    return false;
  }
  disconnect();
  const std::string kept = keptName();
  std::string error;
  if (!keepUnderName(path_, kept)) {
    fs::remove(fresh, ec);
    openConnections(error);
    return false;
  }
  moveJournalsTo(kept);
  fs::rename(fresh, path_, ec);
  damage_ = StorageDamage{kept, true};
  return openConnections(error) == SQLITE_OK;
}

bool SqliteStore::repairAfter(int rc) {
  if (!sql::isDamage(rc)) return false;
  if (!damage_) damage_ = StorageDamage{path_, false};
  if (readOnly() || rebuiltOnce_) return false;
  // Nothing may write while the file is swapped.
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  return rebuild();
}

std::optional<StorageDamage> SqliteStore::damage() {
  std::lock_guard lock(connection_);
  return damage_;
}

// --- Preferences -------------------------------------------------------------------------------

SqliteStore::PrefRead SqliteStore::readPref(std::string_view key) {
  PrefRead read;
  Statement q(reader_, "SELECT value FROM prefs WHERE key=?");
  q.bind(1, key);
  read.rc = q.step();
  if (read.rc == SQLITE_ROW) {
    read.type = sqlite3_column_type(q.get(), 0);
    read.text = sql::columnText(q.get(), 0);
    read.integer = sqlite3_column_int64(q.get(), 0);
  } else if (read.rc != SQLITE_DONE) {
    read.rc = sqlite3_extended_errcode(reader_);
  }
  return read;
}

std::optional<std::string> SqliteStore::text(std::string_view key) {
  std::lock_guard lock(connection_);
  PrefRead read = readPref(key);
  if (repairAfter(read.rc)) read = readPref(key);
  if (read.rc != SQLITE_ROW || read.type == SQLITE_NULL) return std::nullopt;
  return std::move(read.text);
}

std::optional<std::int64_t> SqliteStore::integer(std::string_view key) {
  std::lock_guard lock(connection_);
  PrefRead read = readPref(key);
  if (repairAfter(read.rc)) read = readPref(key);
  if (read.rc != SQLITE_ROW || read.type != SQLITE_INTEGER) return std::nullopt;
  return read.integer;
}

bool SqliteStore::setText(std::string_view key, std::string_view value) {
  std::lock_guard lock(connection_);
  if (readOnly()) return false;
  Statement q(reader_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
  return q.bind(1, key).bind(2, value).run() == SQLITE_DONE;
}

bool SqliteStore::setInteger(std::string_view key, std::int64_t value) {
  std::lock_guard lock(connection_);
  if (readOnly()) return false;
  Statement q(reader_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
  return q.bind(1, key).bind(2, value).run() == SQLITE_DONE;
}

bool SqliteStore::remove(std::string_view key) {
  std::lock_guard lock(connection_);
  if (readOnly()) return false;
  Statement q(reader_, "DELETE FROM prefs WHERE key=?");
  return q.bind(1, key).run() == SQLITE_DONE;
}

// --- Reading the document ----------------------------------------------------------------------

std::optional<std::string> SqliteStore::readHead() {
  return text(kDocumentKey);
}

void SqliteStore::readRows(const std::function<void(std::int64_t, std::string_view)>& row) {
  std::lock_guard lock(connection_);
  std::int64_t after = sql::kBeforeAll;
  const auto deliver = [&row](sqlite3_stmt* stmt) {
    row(sqlite3_column_int64(stmt, 0), sql::columnText(stmt, 1));
  };
  if (sql::scanRows(reader_, sql::kRecordRows, after, deliver) == sql::ScanEnd::Complete) return;
  // A rebuilt file holds every row that could be read, the ones delivered so far included;
  // otherwise reading goes on past the damage in the damaged file.
  if (repairAfter(SQLITE_CORRUPT)) {
    sql::scanRows(reader_, sql::kRecordRows, after, deliver);
  } else {
    sql::salvageRows(reader_, sql::kRecordRows, after, deliver);
  }
}

void SqliteStore::setAside(std::string_view what, std::string_view content,
                           std::optional<std::int64_t> seq) {
  std::lock_guard lock(connection_);
  // A reader leaves the text where it is; the next program that writes sets it aside.
  if (readOnly()) return;
  sql::exec(reader_, "BEGIN IMMEDIATE");
  Statement keep(reader_, "INSERT INTO set_aside(at, what, seq, content) VALUES(?, ?, ?, ?)");
  keep.bind(1, nowMs()).bind(2, what).bindBlob(4, content);
  if (seq) {
    keep.bind(3, *seq);
  } else {
    keep.bindNull(3);
  }
  bool ok = keep.run() == SQLITE_DONE;
  if (ok && seq) {
    Statement drop(reader_, "DELETE FROM records WHERE seq=?");
    ok = drop.bind(1, *seq).run() == SQLITE_DONE;
  }
  sql::exec(reader_, ok ? "COMMIT" : "ROLLBACK");
}

std::vector<std::pair<std::string, std::string>> SqliteStore::setAsideItems() {
  std::lock_guard lock(connection_);
  std::vector<std::pair<std::string, std::string>> items;
  Statement q(reader_, "SELECT what, content FROM set_aside ORDER BY id");
  while (q.step() == SQLITE_ROW)
    items.emplace_back(std::string(sql::columnText(q.get(), 0)),
                       std::string(sql::columnText(q.get(), 1)));
  return items;
}

// --- Saving ------------------------------------------------------------------------------------

void SqliteStore::write(DocumentChanges changes) {
  {
    std::lock_guard lock(mutex_);
    if (readOnly()) {
      failed_.push_back(std::move(changes));
      problem_ = SaveProblem::ReadOnly;
      return;
    }
    queue_.push_back(std::move(changes));
  }
  wake_.notify_one();
}

SaveStatus SqliteStore::status() {
  std::lock_guard lock(mutex_);
  SaveStatus status;
  status.pending = !queue_.empty() || busy_;
  status.problem = failed_.empty() ? SaveProblem::None : problem_;
  return status;
}

void SqliteStore::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool SqliteStore::repairWantedByWriter() {
  std::lock_guard lock(mutex_);
  return std::exchange(repairWanted_, false);
}

void SqliteStore::retry() {
  if (readOnly()) return;
  // A file found damaged by a save is rebuilt before the save is tried again.
  if (repairWantedByWriter()) {
    std::lock_guard lock(connection_);
    repairAfter(SQLITE_CORRUPT);
  }
  {
    std::lock_guard lock(mutex_);
    if (failed_.empty()) return;
    queue_.emplace_back();  // the kept changes go first in every batch
  }
  wake_.notify_one();
}

SaveStatus SqliteStore::flush() {
  waitUntilIdle();
  if (!readOnly() && status().problem == SaveProblem::Damaged) {
    retry();
    waitUntilIdle();
  }
  return status();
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
    int rc = sql::exec(writer_, "BEGIN IMMEDIATE");
    for (const DocumentChanges& changes : batch)
      if (rc == SQLITE_OK) rc = apply(changes);
    if (rc == SQLITE_OK) rc = sql::exec(writer_, "COMMIT");
    SaveProblem problem = SaveProblem::None;
    if (rc != SQLITE_OK) {
      problem = problemOf(sqlite3_extended_errcode(writer_), sqlite3_system_errno(writer_));
      if (problem == SaveProblem::WriteFailed && outOfRoom(path_)) problem = SaveProblem::DiskFull;
      sql::exec(writer_, "ROLLBACK");
    }
    lock.lock();
    if (problem != SaveProblem::None) {
      failed_ = std::move(batch);
      repairWanted_ = problem == SaveProblem::Damaged;
    }
    problem_ = problem;
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

int SqliteStore::apply(const DocumentChanges& changes) {
  if (changes.clearRecords) {
    if (const int rc = sql::exec(writer_, "DELETE FROM records"); rc != SQLITE_OK) return rc;
  }
  // A new record takes its place in the order. A record that has a row gets it written over,
  // wherever that row is. A new record whose place holds another record's row (another program
  // numbered its records from the same start) goes after every row instead of over that one.
  Statement insert(writer_,
                   "INSERT INTO records(seq, uid, json) VALUES(?3, ?1, ?2) ON CONFLICT DO NOTHING");
  Statement update(writer_, "UPDATE records SET json = ?2 WHERE uid = ?1");
  Statement append(writer_,
                   "INSERT INTO records(seq, uid, json)"
                   " SELECT IFNULL(MAX(seq), 0) + 1, ?1, ?2 FROM records");
  for (const auto& row : changes.upserts) {
    for (Statement* attempt : {&insert, &update, &append}) {
      attempt->bind(1, row.uid).bind(2, row.json);
      if (attempt == &insert) attempt->bind(3, row.seq);
      if (attempt->run() != SQLITE_DONE) return sqlite3_extended_errcode(writer_);
      if (sqlite3_changes(writer_) > 0) break;
    }
  }
  Statement drop(writer_, "DELETE FROM records WHERE seq = ?1 AND (uid IS NULL OR uid = ?2)");
  for (const auto& removal : changes.removals)
    if (drop.bind(1, removal.seq).bind(2, removal.uid).run() != SQLITE_DONE)
      return sqlite3_extended_errcode(writer_);
  if (changes.head) {
    Statement head(writer_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)");
    if (head.bind(1, kDocumentKey).bind(2, *changes.head).run() != SQLITE_DONE)
      return sqlite3_extended_errcode(writer_);
  }
  return SQLITE_OK;
}

}  // namespace vk
