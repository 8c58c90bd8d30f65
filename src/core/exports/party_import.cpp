/*
 * Brings parties into the open book from CSV bytes. The bytes are refused when they hold a NUL,
 * repaired into UTF-8 and stripped of a byte-order mark. Only then are they split into lines and
 * fields. Each line's name, phone, type and opening balance go straight to Ledger::addParty.
 */
#include "core/exports/party_import.h"

#include <string>
#include <vector>

#include "core/base/csv.h"
#include "core/base/text.h"
#include "core/base/utf8_repair.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// Lines end at a line feed, a carriage return, or both together.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // A CR LF pair ends one line, not two, so "a\r\nb\rc\n" gives "a", "b" and "c". Line ends next
    // to each other give empty lines, which the importer skips as nameless.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line with no line end is still kept.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string field(const std::vector<std::string>& fields, std::size_t i) {
  // Columns missing from a short row read as "".
  return i < fields.size() ? fields[i] : std::string();
}

std::string partyType(const std::string& typed, bool personalBook) {
  const std::string type = lowerCase(trim(typed));
  if (type == "customer" || type == "supplier" || type == "personal") return type;
  // The type is matched without regard to case or surrounding blanks, so " Supplier " is a
  // supplier.
  return personalBook ? "personal" : "customer";
}

}  // namespace

std::optional<int> importPartiesCsv(Ledger& ledger, std::string_view bytes) {
  if (!ledger.book() || bytes.find('\0') != std::string_view::npos) return std::nullopt;
  std::string text = repairUtf8(bytes);
  // The first byte-order mark found is removed, wherever it stands.
  if (const auto bom = text.find(kUtf8Bom); bom != std::string::npos)
    text.erase(bom, kUtf8Bom.size());

  const bool personalBook = ledger.book()->s(keys::kind) == "personal";
  const int decimals = ledger.currency().decimals;
  int added = 0;
  bool firstLine = true;
  for (std::string_view line : splitLines(text)) {
    const std::vector<std::string> fields = csvSplit(line);
    const std::string name = trim(fields[0]);
    // Only the very first line can be a header, and only when its first field is "name" in any
    // case. A header after a blank first line is imported as a party.
    const bool header = firstLine && lowerCase(name) == "name";
    firstLine = false;
    if (name.empty() || header) continue;
    ledger.addParty(name, trim(field(fields, 1)), partyType(field(fields, 2), personalBook), {},
                    toMinor(field(fields, 3), decimals));
    ++added;
  }
  return added;
}

}  // namespace vk
