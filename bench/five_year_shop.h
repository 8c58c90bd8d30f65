// The khata of a busy shop after five years of use: the data the store benchmarks run on.
//
// One business book in rupees with customers and suppliers, hand-written khata and cash
// entries, entries written by recurring rules and opening balances, sale and purchase bills
// with the entries each bill writes, stock items and stock movements. Everything but the uids
// (which come from the store's secure generator) follows from the seed and the last day, so two
// runs measure the same khata.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/dates.h"

namespace vk {
class Ledger;
}

namespace vk::bench {

struct FiveYearShop {
  static constexpr std::uint64_t kSeed = 0x5eed'f1e5'7e0a'2025;
  static constexpr int kYears = 5;
  static constexpr int kParties = 800;
  static constexpr int kSuppliers = 90;  // of kParties; the rest are customers
  // Entries written by hand, by recurring rules and as opening balances. The entries that
  // bills write come on top of these (about 1.5 per bill).
  static constexpr int kEntries = 100'000;
  static constexpr int kBills = 36'000;
  static constexpr int kLinesPerBill = 3;
  static constexpr int kItems = 1'500;
  static constexpr int kStockMoves = 2'000;
  static constexpr int kRules = 20;
};

// What one generation wrote.
struct GeneratedShop {
  std::string bookUid;
  int parties = 0;
  int entries = 0;      // kEntries: hand-written, recurring and opening entries
  int billEntries = 0;  // entries written by bills
  int bills = 0;
  int items = 0;
  int stockMoves = 0;
  int rules = 0;

  std::size_t records() const {
    return std::size_t(1 + parties + entries + billEntries + bills + items + stockMoves + rules);
  }
};

// Writes the five-year shop into the store, its last entries dated lastDay, and makes its book
// the current one. The records are written straight through _put, announced by one _changed.
// To have them saved, load the store first (Ledger::load), as the program does at start.
// `scale` multiplies every count of FiveYearShop: a shop that many times as busy over the same
// five years. Scale 1 is the shop itself, record for record.
GeneratedShop generateFiveYearShop(Ledger& ledger, Date lastDay, int scale = 1);

}  // namespace vk::bench
