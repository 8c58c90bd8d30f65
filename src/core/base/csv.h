// The one rule for writing CSV cells and the one rule for reading CSV lines, shared by every
// spreadsheet file the program writes or reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/utf8_repair.h"  // kUtf8Bom: spreadsheets read a CSV file as UTF-8 only after it

namespace vk {

// One cell: inside double quotes (inner ones doubled) when it holds a comma, a double quote or a
// line break, else as it is. Text a spreadsheet would run as a formula (=, +, -, @, tab or
// carriage return in front) gets an apostrophe in front, so a party name or note can never run
// anything on the accountant's machine; plain numbers and phone numbers (+, digits, blanks,
// dashes, dots and parentheses only) are data and stay as stored.
std::string _csvCell(std::string_view text);

// The cells through _csvCell, joined by commas, ended by a line feed.
std::string csvLine(const std::vector<std::string>& cells);

// The fields of one line (which holds no line break): commas separate fields outside double
// quotes, "" inside quotes is one double quote, quotes themselves are not kept. Fields are not
// trimmed; an empty line gives one empty field.
std::vector<std::string> csvSplit(std::string_view line);

}  // namespace vk
