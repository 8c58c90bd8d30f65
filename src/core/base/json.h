// Reading and writing JSON text for the record store: compact output with keys in insertion
// order, shortest round-trip numbers, and a fast reader built on simdjson.
#pragma once

#include <cstddef>
#include <limits>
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

// What one value read from outside may carry; a value beyond it cannot be read.
struct ReadLimits {
  std::size_t maxFieldNames = std::numeric_limits<std::size_t>::max();  // distinct, all levels
  std::size_t maxFieldNameBytes = std::numeric_limits<std::size_t>::max();
  // The part of the process's names from outside that this kind of value may fill.
  Key::Share nameShare = Key::kOutsideShare;
  // Takes only names the process knows already: a new name throws NewFieldName, and the value
  // is read again where names may be added. Lets helper threads read while the order in which
  // new names enter the pool stays that of a reading on one thread.
  bool knownNamesOnly = false;
};

// Thrown by a reading with knownNamesOnly that meets a name the process does not know yet.
struct NewFieldName {};

// The decoded value, or none when the text is not valid JSON (or not valid UTF-8), or its names
// do not fit the share for names from outside.
std::optional<Value> parseJson(std::string_view text);

// The JSON text the way files from other programs and hand edits often have it, made readable
// without changing what it says: a byte-order mark in front is skipped, malformed UTF-8 becomes
// U+FFFD, a raw control character is escaped inside a text (and a blank outside one), and a
// number beyond every number type (1e400) becomes a text of its digits, so only its own field
// holds a value that does not read as a number. Anything else stays as it was.
std::string mendJsonText(std::string_view bytes);

}  // namespace vk
