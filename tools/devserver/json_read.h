// Reading request members with their types checked: a member of the wrong type is a 400, never
// a crash or a silent default.
#pragma once

#include <optional>
#include <string>

#include "backend.h"

namespace devserver {

inline const Json& requireObject(const Json& body) {
  if (!body.is_object()) throw BadRequest("The request must be a JSON object.");
  return body;
}

// A missing member and a JSON null both give nullopt; any other non-text value is a 400, for
// example 5 for a name.
inline std::optional<std::string> optionalString(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw BadRequest(std::string("\"") + key + "\" must be text.");
  return it->get<std::string>();
}

// Only absence or null is refused; an empty string is returned as it is.
inline std::string requireString(const Json& body, const char* key) {
  auto value = optionalString(body, key);
  if (!value) throw BadRequest(std::string("\"") + key + "\" is missing.");
  return *value;
}

// Accepts only JSON integers, so 1.0 or "1" is a 400. A missing member gets the same message.
inline std::int64_t requireInteger(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_number_integer())
    throw BadRequest(std::string("\"") + key + "\" must be a whole number.");
  return it->get<std::int64_t>();
}

// A missing or null flag reads as false.
inline bool optionalFlag(const Json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw BadRequest(std::string("\"") + key + "\" must be true or false.");
  return it->get<bool>();
}

}  // namespace devserver
