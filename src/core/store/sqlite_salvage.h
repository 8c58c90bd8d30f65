// Reading what SQLite can still read from a damaged store file: every row reachable past the
// damaged pages, not just the rows before the first of them.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vk::sql {

// A table read in the order of its integer key, by the key and the listed columns.
struct TableScan {
  const char* table;
  const char* key;
  const char* columns;
};

inline constexpr TableScan kRecordRows{"records", "seq", "json"};

// Before every key.
inline constexpr std::int64_t kBeforeAll = std::numeric_limits<std::int64_t>::min();

// The row's key is column 0, the listed columns follow.
using RowHandler = std::function<void(sqlite3_stmt* row)>;

enum class ScanEnd {
  Complete,
  Damaged,     // stopped by a part that cannot be read
  Unreadable,  // the table cannot be read at all
};

// Calls back with every row whose key is above `after`, in key order, until the end or the
// first part that cannot be read. `after` follows the rows delivered, so a later scan can go on
// from there.
ScanEnd scanRows(sqlite3* db, const TableScan& scan, std::int64_t& after, const RowHandler& row);

// Lets the connection read a damaged file as far as it can; for connections that never write.
void readPastDamage(sqlite3* db);

// As scanRows, but goes on past damaged parts to every row that can still be read.
void salvageRows(sqlite3* db, const TableScan& scan, std::int64_t& after, const RowHandler& row);

// Copies what can still be read of the store's tables (preferences, records, set-aside texts)
// from `damaged` into `sound`, which holds the store's empty tables, in one transaction.
// False when the copy could not be written.
bool copyReadable(sqlite3* damaged, sqlite3* sound);

// The SQL expression of a record row's uid taken from the JSON text `operand` (a column or a
// parameter): the text under "uid", or null when the text is no JSON object with one.
std::string uidOfJson(std::string_view operand);

}  // namespace vk::sql
