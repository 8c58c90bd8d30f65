/*
 * Percent-encodes text byte by byte through one shared loop. The two encoders differ only in which
 * punctuation they keep and in whether a space becomes a plus sign; queryParameter builds
 * key=value pairs in the query form.
 */
#include "core/print/uri_encoding.h"

namespace vk {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Each byte becomes two upper-case hex digits: the UTF-8 bytes C3 A9 of é give %C3%A9.
void appendPercent(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

template <typename KeepsChar>
std::string percentEncode(std::string_view text, KeepsChar keeps, bool spaceAsPlus) {
  std::string out;
  // Three output bytes per input byte is the most any byte can take.
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (isAsciiAlnum(c) || keeps(c))
      out += c;
    else if (c == ' ' && spaceAsPlus)
      out += '+';
    else
      appendPercent(out, static_cast<unsigned char>(c));
  }
  return out;
}

}  // namespace

std::string encodeUriComponent(std::string_view text) {
  constexpr std::string_view kept = "-_.!~*'()";
  return percentEncode(
      text, [&](char c) { return kept.find(c) != std::string_view::npos; }, false);
}

std::string encodeQueryValue(std::string_view text) {
  constexpr std::string_view kept = "-._~";
  return percentEncode(
      text, [&](char c) { return kept.find(c) != std::string_view::npos; }, true);
}

std::string queryParameter(std::string_view key, std::string_view value) {
  std::string out(key);
  if (!value.empty()) out += '=' + encodeQueryValue(value);
  return out;
}

}  // namespace vk
