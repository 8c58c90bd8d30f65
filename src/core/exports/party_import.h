// Customers kept in a spreadsheet, brought in as parties of the open book: name, phone, type and
// opening balance per line of a CSV file.
#pragma once

#include <optional>
#include <string_view>

namespace vk {

class Ledger;

// The number of parties added; none when there is no open book or the text is not a text file
// at all (it holds NUL bytes: a binary or UTF-16 file). Rows are never rejected: a missing or
// unknown type takes the book's default, an unreadable opening balance counts as 0, and nothing
// checks for parties that already exist.
std::optional<int> importPartiesCsv(Ledger& ledger, std::string_view text);

}  // namespace vk
