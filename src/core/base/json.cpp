#include "core/base/json.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "core/base/json_simd.h"

namespace vk {

std::string formatDouble(double d) {
  // Plain digits from a millionth up to 1e21, as JSON writers commonly do: 100000.0, not 1e+05.
  char buf[64];
  const double magnitude = std::fabs(d);
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
  auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

void writeJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t plain = 0;  // start of the run of characters written as they are
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(s.data() + plain, s.size() - plain);
  out += '"';
}

void writeJson(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      out += "null";
      return;
    case Value::Type::Bool:
      out += v.isTrue() ? "true" : "false";
      return;
    case Value::Type::Int: {
      char buf[24];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *v.integer());
      out.append(buf, end);
      return;
    }
    case Value::Type::Double:
      if (std::isfinite(*v.floating())) {
        out += formatDouble(*v.floating());
      } else {
        out += "null";  // JSON has no infinities
      }
      return;
    case Value::Type::String:
      writeJsonString(out, *v.string());
      return;
    case Value::Type::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : *v.array()) {
        if (!first) out += ',';
        first = false;
        writeJson(out, item);
      }
      out += ']';
      return;
    }
    case Value::Type::Object: {
      out += '{';
      bool first = true;
      for (const Member& m : *v.object()) {
        if (!first) out += ',';
        first = false;
        writeJsonString(out, m.key.name());
        out += ':';
        writeJson(out, m.value);
      }
      out += '}';
      return;
    }
  }
}

std::string toJson(const Value& v) {
  std::string out;
  writeJson(out, v);
  return out;
}

Object objectOf(simdjson::dom::object object) {
  Object result;
  result.reserve(object.size());
  // Small maps check for repeated names by scanning; big ones (an attacker's file) by hashing,
  // so a huge object cannot make reading quadratic. A repeated name keeps its first position
  // and takes the last value, as maps do.
  if (object.size() <= 32) {
    for (auto field : object) result.set(Key(field.key), valueOf(field.value));
    return result;
  }
  std::unordered_map<std::uint32_t, bool> seen;
  for (auto field : object) {
    Key key(field.key);
    if (seen.emplace(key.id(), true).second) {
      result.append(key, valueOf(field.value));
    } else {
      result.set(key, valueOf(field.value));
    }
  }
  return result;
}

Value valueOf(simdjson::dom::element element) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::OBJECT:
      return objectOf(element.get_object().value_unsafe());
    case element_type::ARRAY: {
      auto array = element.get_array().value_unsafe();
      Array items;
      items.reserve(array.size());
      for (auto item : array) items.push_back(valueOf(item));
      return items;
    }
    case element_type::INT64:
      return element.get_int64().value_unsafe();
    case element_type::UINT64:
      // Beyond the signed range: kept as the nearest double rather than wrapped around.
      return static_cast<double>(element.get_uint64().value_unsafe());
    case element_type::DOUBLE:
      return element.get_double().value_unsafe();
    case element_type::STRING:
      return std::string_view(element.get_string().value_unsafe());
    case element_type::BOOL:
      return element.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
      return nullptr;
  }
  return nullptr;
}

std::optional<Value> parseJson(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  try {
    return valueOf(root);
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

}  // namespace vk
