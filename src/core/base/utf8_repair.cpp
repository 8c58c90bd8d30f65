#include "core/base/utf8_repair.h"

namespace vk {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence starting at `at`, or 0 when it is malformed. The
// second byte's range rules out overlong forms, surrogates and code points above U+10FFFF.
std::size_t sequenceLength(std::string_view s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  const auto second = static_cast<unsigned char>(s[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(static_cast<unsigned char>(s[at + i]))) return 0;
  return length;
}

}  // namespace

std::string repairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (const std::size_t n = sequenceLength(bytes, i)) {
      out.append(bytes.substr(i, n));
      i += n;
      continue;
    }
    out += kReplacement;
    // Skip the continuation bytes of the broken sequence too, so it costs one replacement.
    ++i;
    while (i < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[i]))) ++i;
  }
  return out;
}

}  // namespace vk
