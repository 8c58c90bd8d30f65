// Damage done to a store file on purpose, as a failing disk would do it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vk::test {

struct StorePage {
  std::int64_t number = 0;
  int rows = 0;
};

// A page in the middle of the records table that holds rows, and how many it holds.
inline StorePage middleRecordPage(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT pageno, ncell FROM dbstat WHERE name = 'records' AND pagetype = 'leaf'"
                     " ORDER BY pageno",
                     -1, &q, nullptr);
  std::vector<StorePage> pages;
  while (sqlite3_step(q) == SQLITE_ROW)
    pages.push_back({sqlite3_column_int64(q, 0), sqlite3_column_int(q, 1)});
  sqlite3_finalize(q);
  sqlite3_close(db);
  return pages.empty() ? StorePage{} : pages[pages.size() / 2];
}

// Writes junk over the page (the store's pages are 4096 bytes).
inline void overwritePage(const std::string& file, std::int64_t page) {
  constexpr std::int64_t kPageSize = 4096;
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((page - 1) * kPageSize);
  const std::string junk(kPageSize, '\x5a');
  f.write(junk.data(), kPageSize);
}

}  // namespace vk::test
