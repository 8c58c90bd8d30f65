#include "core/base/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vk {
namespace {
std::int64_t scaleOf(int digits) {
  std::int64_t scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  return scale;
}
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string trim(std::string_view s) {
  return std::string(trimmed(s));
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::optional<double> parseDouble(std::string_view s) {
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone on overflow: decide by the exponent's sign.
    const auto e = s.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string toFixed(double x, int digits) {
  if (!std::isfinite(x)) return "0";
  // Only a double with at most digits+1 binary fraction places can lie exactly half-way; such
  // a value is rounded by hand from its exact decimal value, all others by to_chars.
  const double scaled = std::ldexp(x, digits + 1);
  if (std::fabs(x) < 1e9 && scaled == std::trunc(scaled)) {
    std::int64_t power = 1;
    for (int i = 0; i <= digits; ++i) power *= 5;
    const std::int64_t units = static_cast<std::int64_t>(scaled) * power;  // x in 10^-(digits+1)
    const std::int64_t magnitude = units < 0 ? -units : units;
    const std::int64_t rounded = (magnitude + 5) / 10;
    std::string text = std::to_string(rounded / scaleOf(digits));
    if (digits > 0) {
      std::string fraction = std::to_string(rounded % scaleOf(digits));
      text += '.' + std::string(std::size_t(digits) - fraction.size(), '0') + fraction;
    }
    return (units < 0 && rounded != 0 ? "-" : "") + text;
  }
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, digits);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace vk
