// Reading and writing JSON text for the record store: compact output with keys in insertion
// order, shortest round-trip numbers, and a fast reader built on simdjson.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/value.h"

namespace vk {

// Shortest text that reads back as the same double, with ".0" on whole numbers (18.0, 0.25).
std::string formatDouble(double d);

void writeJsonString(std::string& out, std::string_view s);
void writeJson(std::string& out, const Value& v);
std::string toJson(const Value& v);

// The decoded value, or none when the text is not valid JSON (or not valid UTF-8).
std::optional<Value> parseJson(std::string_view text);

}  // namespace vk
