#include "core/base/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vk {
namespace {
std::int64_t scaleOf(int digits) {
  std::int64_t scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  return scale;
}

// Unicode's White_Space characters, and U+FEFF, which a pasted text often starts with.
bool isWhiteSpace(utf8proc_int32_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// The code point at the start of the text and its length in bytes; -1 for a malformed sequence.
std::pair<utf8proc_int32_t, std::size_t> firstCodePoint(std::string_view s) {
  utf8proc_int32_t c = -1;
  const auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                                  utf8proc_ssize_t(std::min<std::size_t>(s.size(), 4)), &c);
  return {n > 0 ? c : -1, n > 0 ? std::size_t(n) : 1};
}

// The length of the white space character the text starts with, 0 when it starts otherwise.
std::size_t whiteSpaceAtStart(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s.front());
  if (lead < 0x80) return isWhiteSpace(lead) ? 1 : 0;
  const auto [c, length] = firstCodePoint(s);
  return isWhiteSpace(c) ? length : 0;
}

// The same for the character the text ends with.
std::size_t whiteSpaceAtEnd(std::string_view s) {
  std::size_t start = s.size() - 1;
  for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80; ++i)
    --start;
  const std::size_t length = whiteSpaceAtStart(s.substr(start));
  return start + length == s.size() ? length : 0;
}

}  // namespace

std::string_view trimmed(std::string_view s) {
  for (std::size_t n = 0; !s.empty() && (n = whiteSpaceAtStart(s)) != 0;) s.remove_prefix(n);
  for (std::size_t n = 0; !s.empty() && (n = whiteSpaceAtEnd(s)) != 0;) s.remove_suffix(n);
  return s;
}

std::string trim(std::string_view s) {
  return std::string(trimmed(s));
}

std::string squeezed(std::string_view s) {
  s = trimmed(s);
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    if (const std::size_t n = whiteSpaceAtStart(s)) {
      if (out.empty() || out.back() != ' ') out += ' ';
      s.remove_prefix(n);
    } else {
      out += s.front();
      s.remove_prefix(1);
    }
  }
  return out;
}

std::string lowerCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const auto [c, length] = firstCodePoint(s);
    if (c < 0) {
      out.append(s.substr(0, length));
    } else {
      utf8proc_uint8_t buf[4];
      const auto n = utf8proc_encode_char(utf8proc_tolower(c), buf);
      out.append(reinterpret_cast<const char*>(buf), std::size_t(n));
    }
    s.remove_prefix(length);
  }
  return out;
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
