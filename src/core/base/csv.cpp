#include "core/base/csv.h"

#include <cmath>

#include "core/base/text.h"

namespace vk {
namespace {

// A phone number as people write it: +91 98765 43210, (022) 2345-6789, 98.76.54.
bool looksLikePhoneNumber(std::string_view text) {
  return text.find_first_not_of("+0123456789 -.()") == std::string_view::npos &&
         text.find_first_of("0123456789") != std::string_view::npos;
}

// Amounts and phone numbers are data, not formulas, and stay as they are.
bool runsAsFormula(std::string_view text) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
    return false;
  const auto number = parseDouble(text);
  return (!number || !std::isfinite(*number)) && !looksLikePhoneNumber(text);
}

// A lone carriage return ends a row in spreadsheet programs too, so it is quoted like a line feed.
bool needsQuotes(std::string_view text) {
  return text.find_first_of(",\"\n\r") != std::string_view::npos;
}

}  // namespace

std::string _csvCell(std::string_view text) {
  std::string cell = runsAsFormula(text) ? "'" + std::string(text) : std::string(text);
  if (!needsQuotes(cell)) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ',';
    line += _csvCell(cells[i]);
  }
  line += '\n';
  return line;
}

std::vector<std::string> csvSplit(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"') {
      inQuotes = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(std::move(field));
  return fields;
}

}  // namespace vk
