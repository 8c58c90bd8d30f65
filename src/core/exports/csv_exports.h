// The open book as spreadsheet files: every khata entry, every party's balance, and the GST
// register of a period with its HSN summary. UTF-8 with a byte-order mark, one line feed per row.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class Ledger;

// Party and cashbook entries together, by date.
std::string entriesCsv(Ledger& ledger);
// One row per party: balance without sign, its direction, the oldest unpaid credit and its due
// date.
std::string balancesCsv(Ledger& ledger);
// One row per line of every bill dated from `from` to `to` (YYYY-MM-DD, both included), then the
// HSN summary of sales less returns.
std::string gstRegisterCsv(Ledger& ledger, std::string_view from, std::string_view to);

}  // namespace vk
