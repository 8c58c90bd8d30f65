// Small text helpers of the development server.
#pragma once

#include <cctype>
#include <string>

namespace devserver {

inline std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

inline std::string lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

inline std::string digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// An invitation's contact and an account's identifiers, compared without case and separators.
inline std::string contactKey(const std::string& text) {
  std::string key;
  for (char c : lower(trimmed(text)))
    if (c != ' ' && c != '-' && c != '(' && c != ')') key += c;
  return key;
}

}  // namespace devserver
