/*
 * Wraps the SQLite C API in classes that own their handles. Database opens and closes a
 * connection, and Statement prepares SQL on it, binds parameters, steps through rows and reads
 * columns. Every SQLite failure code becomes an SqlError that carries SQLite's message.
 */
#include "sqlite.h"

namespace devserver {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    throw SqlError(sqlite3_errmsg(db));
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after binding.
  sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
  return value ? bind(index, std::string_view(*value)) : bindNull(index);
}

Statement& Statement::reset() {
  // A reset alone keeps the old values bound, so the bindings are also cleared, which sets every
  // parameter back to NULL.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqlError(sqlite3_errmsg(db_));
}

void Statement::run() {
  while (step()) {
  }
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
  const auto* bytes = sqlite3_column_text(stmt_, column);
  // A NULL column gives a null pointer and reads as an empty string. The byte count is taken after
  // the text, so it matches that text.
  return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                             std::size_t(sqlite3_column_bytes(stmt_, column)))
               : std::string();
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open can hand back a connection even when it fails, and that connection must still
    // be closed. When it hands back none, it ran out of memory.
    const std::string problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqlError(problem);
  }
  // A locked database is waited on for up to 5000 ms before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
  sqlite3_close(db_);
}

void Database::exec(std::string_view sql) {
  char* problem = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &problem) != SQLITE_OK) {
    const std::string text = problem ? problem : "SQL failed";
    sqlite3_free(problem);
    throw SqlError(text);
  }
}

}  // namespace devserver
