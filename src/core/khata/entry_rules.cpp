/*
 * Works out typed amount sums, the credit-limit check, and the tables of payment modes and cash
 * categories. calc normalises the text and refuses any character outside digits, ".", "%" and the
 * four operators. It then reads number, operator, number in turn through readNumber, folding * and
 * / into the last term and leaving + and - until the end.
 */
#include "core/khata/entry_rules.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/text.h"

namespace vk {
namespace {

constexpr std::array<PaymentMode, 6> kModes{{
    {"cash", "Cash"},
    {"upi", "UPI"},
    {"bank", "Bank"},
    {"card", "Card"},
    {"cheque", "Cheque"},
    {"other", "Other"},
}};

constexpr std::array<std::string_view, 11> kCategories{
    "Sales",     "Purchase", "Rent",    "Salary",           "Electricity",
    "Transport", "Food",     "Repairs", "Owner withdrawal", "Owner investment",
    "Other"};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// × and ÷ become * and /; commas and spaces go.
std::string normalised(std::string_view text) {
  static constexpr std::string_view kTimes = "\xC3\x97";   // ×
  static constexpr std::string_view kDivide = "\xC3\xB7";  // ÷
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kTimes) || rest.starts_with(kDivide)) {
      out += rest.starts_with(kTimes) ? '*' : '/';
      ++i;  // both are two bytes long
    } else if (text[i] != ',' && text[i] != ' ') {
      out += text[i];
    }
  }
  return out;
}

bool onlyCalcCharacters(std::string_view text) {
  // Runs on the normalised text, so × and ÷ have already become * and /.
  for (char c : text)
    if (!isDigit(c) && std::string_view(".+-*/%").find(c) == std::string_view::npos) return false;
  return true;
}

// The longest number at the read position: digits, an optional ".", at least one digit, and an
// optional "%". Moves the position past it.
std::optional<double> readNumber(std::string_view text, std::size_t& pos) {
  std::size_t end = pos;
  while (end < text.size() && isDigit(text[end])) ++end;
  std::size_t digitsEnd = end;
  if (end < text.size() && text[end] == '.') {
    std::size_t fraction = end + 1;
    while (fraction < text.size() && isDigit(text[fraction])) ++fraction;
    // A "." needs a digit after it; without one the number ends before it.
    if (fraction > end + 1) digitsEnd = fraction;
  }
  // Nothing readable at the position, as with a leading minus or two operators in a row, makes
  // calc fail.
  if (digitsEnd == pos) return std::nullopt;
  auto value = parseDouble(text.substr(pos, digitsEnd - pos));
  if (!value) return std::nullopt;
  pos = digitsEnd;
  if (pos < text.size() && text[pos] == '%') {
    *value /= 100;
    ++pos;
  }
  return value;
}

}  // namespace

std::optional<double> calc(std::string_view text) {
  const std::string s = normalised(text);
  if (s.empty() || !onlyCalcCharacters(s)) return std::nullopt;
  std::size_t pos = 0;
  const auto first = readNumber(s, pos);
  if (!first) return std::nullopt;
  // Products and quotients are folded in as they come; sums wait for the end.
  std::vector<double> terms{*first};
  // additions[i] joins terms[i+1] to what comes before: "120+45×2" leaves terms 120 and 90 with
  // one "+", giving 210.
  std::vector<char> additions;
  while (pos < s.size()) {
    const char op = s[pos++];
    // A "." or "%" that readNumber left unread lands here and is refused.
    if (std::string_view("+-*/").find(op) == std::string_view::npos) return std::nullopt;
    const auto number = readNumber(s, pos);
    if (!number) return std::nullopt;
    if (op == '*') {
      terms.back() *= *number;
    } else if (op == '/') {
      // Division by zero gives no result rather than an infinity.
      if (*number == 0) return std::nullopt;
      terms.back() /= *number;
    } else {
      additions.push_back(op);
      terms.push_back(*number);
    }
  }
  double result = terms.front();
  for (std::size_t i = 0; i < additions.size(); ++i)
    result = additions[i] == '+' ? result + terms[i + 1] : result - terms[i + 1];
  // Large products can still overflow to infinity, and that result is refused.
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

bool hasCalcOperator(std::string_view text) {
  return text.find_first_of("+-*/%") != std::string_view::npos ||
         text.find("\xC3\x97") != std::string_view::npos ||
         text.find("\xC3\xB7") != std::string_view::npos;
}

std::optional<std::int64_t> balanceAboveLimit(std::int64_t limit, std::int64_t balance,
                                              std::int64_t amount, std::int64_t edited) {
  // The edited entry's old amount is taken back out: limit 1000, balance 900, typing 300 over an
  // entry of 100 leaves 1100, which is returned.
  const std::int64_t after = balance + amount - edited;
  if (limit > 0 && after > limit) return after;
  return std::nullopt;
}

std::span<const PaymentMode> paymentModes() {
  return kModes;
}

std::string_view modeLabel(std::string_view mode) {
  for (const PaymentMode& m : kModes)
    if (m.value == mode) return m.label;
  return "Other";
}

std::span<const std::string_view> cashCategories() {
  return kCategories;
}

}  // namespace vk
