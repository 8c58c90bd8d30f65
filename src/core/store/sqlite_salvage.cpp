#include "core/store/sqlite_salvage.h"

#include <optional>
#include <string>

#include "core/store/sqlite_statement.h"

namespace vk::sql {
namespace {

constexpr TableScan kSetAsideRows{"set_aside", "id", "at, what, seq, content"};
constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
// A damaged page holds a few dozen rows: the keys close after one are tried one by one before
// the search takes bigger steps.
constexpr std::int64_t kNearKeys = 64;

std::string selectFrom(const TableScan& scan, const char* condition) {
  return std::string("SELECT ") + scan.key + ", " + scan.columns + " FROM " + scan.table +
         " WHERE " + scan.key + condition + " ORDER BY " + scan.key;
}

enum class Probe { Row, End, Damaged, Unreadable };

// Reads the first row whose key is `from` or above, whole; `found` is its key.
Probe probe(sqlite3* db, const TableScan& scan, std::int64_t from, std::int64_t& found) {
  Statement q(db, (selectFrom(scan, " >= ?1") + " LIMIT 1").c_str());
  if (!q.ok()) return Probe::Unreadable;
  q.bind(1, from);
  const int rc = q.step();
  if (rc == SQLITE_ROW) {
    found = sqlite3_column_int64(q.get(), 0);
    return Probe::Row;
  }
  return rc == SQLITE_DONE ? Probe::End : Probe::Damaged;
}

// The key of the first row after `after` that can be read, past the damage that stopped a scan.
std::optional<std::int64_t> nextReadable(sqlite3* db, const TableScan& scan, std::int64_t after) {
  std::int64_t damagedUpTo = after;
  for (std::int64_t step = 1;; step = step < kNearKeys ? step + 1 : step * 2) {
    const std::int64_t at = after > kLast - step ? kLast : after + step;
    std::int64_t found = 0;
    switch (probe(db, scan, at, found)) {
      case Probe::End:
      case Probe::Unreadable:
        return std::nullopt;
      case Probe::Damaged:
        if (at == kLast || step > kLast / 2) return std::nullopt;
        damagedUpTo = at;
        continue;
      case Probe::Row:
        break;
    }
    // A long step may have gone past readable rows: narrow down to where reading starts to work.
    std::int64_t low = damagedUpTo;
    std::int64_t high = at;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      std::int64_t foundThere = 0;
      if (probe(db, scan, middle, foundThere) == Probe::Row) {
        high = middle;
        found = foundThere;
      } else {
        low = middle;
      }
    }
    return found;
  }
}

}  // namespace

std::string uidOfJson(std::string_view operand) {
  const std::string x(operand);
  return "CASE WHEN json_valid(" + x + ") AND json_type(" + x +
         ", '$.uid') = 'text' THEN json_extract(" + x + ", '$.uid') END";
}

ScanEnd scanRows(sqlite3* db, const TableScan& scan, std::int64_t& after, const RowHandler& row) {
  if (after == kLast) return ScanEnd::Complete;
  // Seeking to the first key wanted, not past the last one had: a seek past a key lands on the
  // page that holds it, which may be the damaged one.
  Statement q(db, selectFrom(scan, " >= ?1").c_str());
  // A table that is not there holds nothing; a schema that cannot be read is damage.
  if (!q.ok())
    return isDamage(sqlite3_extended_errcode(db)) ? ScanEnd::Unreadable : ScanEnd::Complete;
  q.bind(1, after + 1);
  int rc = SQLITE_ERROR;
  while ((rc = q.step()) == SQLITE_ROW) {
    after = sqlite3_column_int64(q.get(), 0);
    row(q.get());
  }
  return rc == SQLITE_DONE ? ScanEnd::Complete : ScanEnd::Damaged;
}

void salvageRows(sqlite3* db, const TableScan& scan, std::int64_t& after, const RowHandler& row) {
  readPastDamage(db);
  while (scanRows(db, scan, after, row) == ScanEnd::Damaged) {
    const auto next = nextReadable(db, scan, after);
    if (!next) return;
    after = *next - 1;
  }
}

void readPastDamage(sqlite3* db) {
  // A file cut short is refused whole unless SQLite may take its size from the file itself.
  // Nothing is ever written through a connection reading a damaged file.
  exec(db, "PRAGMA writable_schema=ON");
}

bool copyReadable(sqlite3* damaged, sqlite3* sound) {
  readPastDamage(damaged);
  if (exec(sound, "BEGIN") != SQLITE_OK) return false;
  bool ok = true;
  auto check = [&ok](int rc) { ok = ok && rc == SQLITE_DONE; };

  // Preferences are keyed by text, so reading cannot step over damage: take what comes first.
  Statement prefs(damaged, "SELECT key, value FROM prefs");
  Statement putPref(sound, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  while (prefs.step() == SQLITE_ROW)
    check(putPref.bindValue(1, sqlite3_column_value(prefs.get(), 0))
              .bindValue(2, sqlite3_column_value(prefs.get(), 1))
              .run());

  const std::string putRecordSql =
      "INSERT INTO records(seq, json, uid) VALUES(?1, ?2, " + uidOfJson("?2") + ")";
  Statement putRecord(sound, putRecordSql.c_str());
  // A second row of the same record keeps its place without the uid; loading settles it.
  Statement putCopy(sound, "INSERT INTO records(seq, json) VALUES(?1, ?2)");
  std::int64_t after = kBeforeAll;
  salvageRows(damaged, kRecordRows, after, [&](sqlite3_stmt* row) {
    // A row whose text was lost with a page holds nothing to keep.
    if (sqlite3_column_type(row, 1) == SQLITE_NULL) return;
    const int rc = putRecord.bindValue(1, sqlite3_column_value(row, 0))
                       .bindValue(2, sqlite3_column_value(row, 1))
                       .run();
    if ((rc & 0xff) != SQLITE_CONSTRAINT) return check(rc);
    check(putCopy.bindValue(1, sqlite3_column_value(row, 0))
              .bindValue(2, sqlite3_column_value(row, 1))
              .run());
  });

  Statement putAside(
      sound, "INSERT INTO set_aside(id, at, what, seq, content) VALUES(?1, ?2, ?3, ?4, ?5)");
  after = kBeforeAll;
  salvageRows(damaged, kSetAsideRows, after, [&](sqlite3_stmt* row) {
    for (int i = 0; i < 5; ++i) putAside.bindValue(i + 1, sqlite3_column_value(row, i));
    check(putAside.run());
  });

  ok = ok && exec(sound, "COMMIT") == SQLITE_OK;
  if (!ok) exec(sound, "ROLLBACK");
  return ok;
}

}  // namespace vk::sql
