/*
 * Provides the GST state code table and the lookups built on it: from a code, a state name or a
 * GSTIN's first two characters. It also checks a GSTIN's shape, state and check character, and
 * reads PINs. Other helpers read the seller's and party's GSTIN and state from their records,
 * classify lines as services, map units to UQC codes, and write dates day-first.
 */
#include "core/gst/gst_basics.h"

#include <array>

#include "core/base/dates.h"
#include "core/base/text.h"
#include "core/money/money.h"

namespace vk {
namespace {

// Codes are two-character strings matched exactly. "25" and "28" are absent, so stateCodeOf and
// validGstin reject them.
constexpr std::array<GstState, 37> kStates{{
    {"01", "Jammu and Kashmir"},
    {"02", "Himachal Pradesh"},
    {"03", "Punjab"},
    {"04", "Chandigarh"},
    {"05", "Uttarakhand"},
    {"06", "Haryana"},
    {"07", "Delhi"},
    {"08", "Rajasthan"},
    {"09", "Uttar Pradesh"},
    {"10", "Bihar"},
    {"11", "Sikkim"},
    {"12", "Arunachal Pradesh"},
    {"13", "Nagaland"},
    {"14", "Manipur"},
    {"15", "Mizoram"},
    {"16", "Tripura"},
    {"17", "Meghalaya"},
    {"18", "Assam"},
    {"19", "West Bengal"},
    {"20", "Jharkhand"},
    {"21", "Odisha"},
    {"22", "Chhattisgarh"},
    {"23", "Madhya Pradesh"},
    {"24", "Gujarat"},
    {"26", "Dadra and Nagar Haveli and Daman and Diu"},
    {"27", "Maharashtra"},
    {"29", "Karnataka"},
    {"30", "Goa"},
    {"31", "Lakshadweep"},
    {"32", "Kerala"},
    {"33", "Tamil Nadu"},
    {"34", "Puducherry"},
    {"35", "Andaman and Nicobar Islands"},
    {"36", "Telangana"},
    {"37", "Andhra Pradesh"},
    {"38", "Ladakh"},
    {"97", "Other Territory"},
}};

// A character's value is its index here: '0'-'9' are 0-9, 'A' is 10 and 'Z' is 35.
constexpr std::string_view kGstinAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The scan is linear with exact comparison, so "7" finds nothing, which is why stateCodeOf pads it
// to "07" first.
const GstState* stateByCode(std::string_view code) {
  for (const GstState& s : kStates)
    if (s.code == code) return &s;
  return nullptr;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// 2 digits, 5 letters, 4 digits, a letter, 1-9 or a letter, a letter or digit, one more.
bool gstinShape(std::string_view g) {
  if (g.size() != 15) return false;
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = g[i];
    // The conditions run in order, so positions 7-10 are caught by the digit test before the
    // letter test for i < 7 is reached.
    const bool ok = i < 2 || (i >= 7 && i < 11) ? isDigit(c)
                    : i < 7 || i == 11          ? isUpper(c)
                    : i == 12                   ? (isDigit(c) && c != '0') || isUpper(c)
                                                : isDigit(c) || isUpper(c);
    if (!ok) return false;
  }
  return true;
}

char gstinCheckCharacter(std::string_view g) {
  int sum = 0;
  for (std::size_t i = 0; i < 14; ++i) {
    // Every character is known to be in the alphabet, because validGstin calls this only after
    // gstinShape passed.
    const int value = int(kGstinAlphabet.find(g[i]));
    const int product = value * (i % 2 == 0 ? 1 : 2);
    // The digits of a base-36 product are summed: a value of 20 at an odd index gives 40, and 40 /
    // 36 + 40 % 36 is 5.
    sum += product / 36 + product % 36;
  }
  // A sum of 41 leaves 5, and 36 - 5 = 31 gives 'V'. A multiple of 36 gives '0' through the outer
  // % 36.
  return kGstinAlphabet[std::size_t((36 - sum % 36) % 36)];
}

}  // namespace

std::span<const GstState> gstStates() {
  return kStates;
}

std::optional<std::string> stateCodeOf(std::string_view value) {
  const std::string_view text = trimmed(value);
  if (text.empty()) return std::nullopt;
  // "7" and "07" both give "07", while "25" gives none because it is not in the table.
  if (text.size() <= 2 && isDigit(text[0]) && isDigit(text.back())) {
    const std::string code = text.size() == 1 ? "0" + std::string(text) : std::string(text);
    return stateByCode(code) ? std::optional(code) : std::nullopt;
  }
  // Any 15-character text is read as a GSTIN whose first two characters are a known code, and the
  // rest is not checked.
  if (text.size() == 15 && stateByCode(text.substr(0, 2))) return std::string(text.substr(0, 2));
  const std::string lower = lowerAscii(text);
  // Names match case-insensitively: "delhi" gives "07".
  for (const GstState& s : kStates)
    if (lowerAscii(s.name) == lower) return std::string(s.code);
  return std::nullopt;
}

std::optional<std::string> stateCodeOf(const Value* value) {
  if (!value || value->isNull()) return std::nullopt;
  return stateCodeOf(value->text());
}

std::string stateLabel(std::string_view code) {
  const GstState* s = stateByCode(code);
  // "07" gives "07 · Delhi", and an unknown code gives empty text.
  return s ? std::string(s->code) + " · " + std::string(s->name) : std::string();
}

bool validGstin(std::string_view text) {
  // Trimming and upper-casing make " 07abc... " check the same as "07ABC...".
  const std::string g = upperAscii(trimmed(text));
  return gstinShape(g) && stateByCode(std::string_view(g).substr(0, 2)) &&
         g[14] == gstinCheckCharacter(g);
}

std::optional<std::int64_t> _pin(std::string_view value) {
  std::string digits;
  for (char c : value)
    if (c != ' ') digits += c;
  // A length other than six or a leading 0 is refused before the digits are read, and any other
  // non-digit is refused in the loop.
  if (digits.size() != 6 || digits[0] == '0') return std::nullopt;
  std::int64_t pin = 0;
  for (char c : digits) {
    if (!isDigit(c)) return std::nullopt;
    pin = pin * 10 + (c - '0');
  }
  return pin;
}

const Object& bizOf(const Rec* book) {
  // The function-local static gives a book without a "biz" object a lasting empty reference.
  static const Object kEmpty;
  const Value* biz = book ? book->data.find("biz") : nullptr;
  return biz && biz->object() ? *biz->object() : kEmpty;
}

std::string sellerGstin(const Rec* book) {
  return upperAscii(trimmed(textOf(bizOf(book), "gstin")));
}

std::optional<std::string> sellerState(const Rec* book) {
  // An explicit state in the profile wins, and otherwise the GSTIN's first two characters are
  // used.
  if (auto code = stateCodeOf(bizOf(book).find("state"))) return code;
  return stateCodeOf(sellerGstin(book));
}

std::optional<std::string> partyState(const Rec* party) {
  if (!party) return std::nullopt;
  if (auto code = stateCodeOf(party->data.find("state"))) return code;
  // stateCodeOf trims the text, so blanks around the party's GSTIN do not hide its state.
  return stateCodeOf(upperAscii(party->s("gstin")));
}

bool isService(const Object& line) {
  const std::string unit = textOf(line, "unit");
  // rfind with position 0 tests for a prefix, so an HSN starting with "99" marks the line as a
  // service.
  return textOf(line, "hsn").rfind("99", 0) == 0 || unit == "service" || unit == "hour";
}

std::string_view uqcOf(std::string_view unit) {
  static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
      {"pcs", "NOS"},   {"kg", "KGS"},  {"g", "GMS"},    {"l", "LTR"},
      {"ml", "MLT"},    {"m", "MTR"},   {"box", "BOX"},  {"pack", "PAC"},
      {"dozen", "DOZ"}, {"bag", "BAG"}, {"hour", "OTH"}, {"service", "OTH"}};
  // An empty unit counts as pieces, giving "NOS". Matching is case-sensitive, so "KG" gives "OTH".
  if (unit.empty()) unit = "pcs";
  for (const auto& [ours, uqc] : kUnits)
    if (ours == unit) return uqc;
  return "OTH";
}

std::int64_t toMinorD(double x) {
  return toMinor(x, 2);
}

std::string dmy(std::string_view ymdText, std::string_view separator) {
  const auto d = parseYmd(ymdText);
  // Text that parseYmd rejects is returned unchanged.
  if (!d) return std::string(ymdText);
  const std::string text = ymd(*d);  // YYYY-MM-DD
  // y is counted from the end. "2026-10-05" has y = 4, which gives "05", the separator, "10", the
  // separator, then "2026".
  const std::size_t y = text.size() - 6;
  return text.substr(y + 4, 2) + std::string(separator) + text.substr(y + 1, 2) +
         std::string(separator) + text.substr(0, y);
}

}  // namespace vk
