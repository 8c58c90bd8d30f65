/*
 * Counts and cuts UTF-8 text by the bytes that start characters, and prepares portal texts: quote
 * marks are swapped before the squeeze and the cut, so n bounds the finished text.
 */
#include "core/gst/portal_text.h"

#include <algorithm>

#include "core/base/text.h"

namespace vk::edoc {
namespace {

constexpr std::string_view kDoublePrime = "\u2033";

// A byte that continues a UTF-8 character rather than starting one.
bool continuesCharacter(char c) {
  // Continuation bytes have the form 10xxxxxx; every other byte begins a character.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  return std::size_t(
      std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); }));
}

std::string firstCharacters(std::string_view text, std::size_t n) {
  std::size_t started = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuesCharacter(text[i])) continue;
    // The cut falls before the start of character n+1: in "naïve", n = 3 stops before the "v" at
    // byte 4 and gives "naï"; n = 0 gives an empty text.
    if (started++ == n) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string tidy(std::string_view text, std::size_t n) {
  return firstCharacters(squeezed(text), n);
}

std::string withoutQuoteMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"')
      out += kDoublePrime;
    else
      out += c == '\\' ? '/' : c;
  }
  return out;
}

std::string portalText(std::string_view text, std::size_t n) {
  return tidy(withoutQuoteMarks(text), n);
}

std::string portalTextAsTyped(std::string_view text, std::size_t n) {
  return firstCharacters(withoutQuoteMarks(text), n);
}

}  // namespace vk::edoc
