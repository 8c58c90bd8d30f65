/*
 * Checks only the form of PIN codes and UPI IDs, by character classes and lengths, with no lookup
 * of whether they exist.
 */
#include "core/gst/contact_checks.h"

#include <algorithm>

namespace vk {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character of a UPI handle: a letter, digit or underscore (a word character), "." or "-".
bool isHandleCharacter(char c) {
  return isAsciiLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '-';
}

}  // namespace

bool validPinCode(std::string_view text) {
  // "110001" passes. "012345", "11000" and "11000a" fail.
  return text.size() == 6 && text.front() != '0' && std::all_of(text.begin(), text.end(), isDigit);
}

bool validUpiId(std::string_view text) {
  // The first "@" splits, so "ab@cd@ef" fails: its bank part holds an "@", which is not a letter.
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  const std::string_view handle = text.substr(0, at);
  const std::string_view bank = text.substr(at + 1);
  return handle.size() >= 2 && std::all_of(handle.begin(), handle.end(), isHandleCharacter) &&
         bank.size() >= 2 && std::all_of(bank.begin(), bank.end(), isAsciiLetter);
}

}  // namespace vk
