/*
 * Writes Values as compact JSON, reads simdjson DOM elements into Values within ReadLimits, and
 * repairs loose JSON text before parsing. writeJson recurses over the value's type and leaves
 * strings to writeJsonString and doubles to formatDouble. When reading, DomReader turns each field
 * name into a Key through name(), which checks the name's length, the known-names mode and the
 * count of distinct names. A failed limit throws Unreadable, which readValue and readObject turn
 * into none, while NewFieldName passes on to the caller. DistinctNames keeps one marks table and
 * stamp per thread, shared by all its instances on that thread.
 */
#include "core/base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/json_simd.h"
#include "core/base/text.h"
#include "core/base/utf8_repair.h"

namespace vk {
namespace {

// A control character as JSON writes it: \u0001.
void appendControlEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string formatDouble(double d) {
  // Plain digits from a millionth up to 1e21, as JSON writers commonly do: 100000.0, not 1e+05.
  char buf[64];
  const double magnitude = std::fabs(d);
  // Zero is printed plain; 1e-7 and 1e21 go through the general shortest form and print as 1e-07
  // and 1e+21.
  const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
  auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  // "18" becomes "18.0" and "-0" becomes "-0.0"; an 'n' marks inf or nan text, which gets no
  // suffix.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

void writeJsonString(std::string& out, std::string_view s) {
  out += '"';
  // Bytes that need no escape, UTF-8 included, are copied in runs rather than one at a time.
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
        appendControlEscape(out, c);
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
      // An int64 is at most 20 characters, so the 24-byte buffer always holds it.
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

namespace {

// Thrown inside the reader only, to leave a value that cannot be read from any depth.
struct Unreadable {};

// Counts the distinct names of one value read from outside. Each name's id is marked with the
// reading's stamp, so a name costs the same however many objects repeat it.
class DistinctNames {
 public:
  explicit DistinctNames(std::size_t limit) : limit_(limit) {
    // An unlimited count skips the stamping altogether.
    if (limit_ == std::numeric_limits<std::size_t>::max()) return;
    // Each reading takes a new stamp, so marks left by earlier readings on this thread no longer
    // count; at wraparound a stamp of 0 would match cleared slots, so the table is cleared and
    // counting restarts at 1.
    if (++stamp_ == 0) {  // the stamps went round: forget every old mark
      std::fill(marks_.begin(), marks_.end(), 0);
      stamp_ = 1;
    }
  }

  void add(Key key) {
    if (limit_ == std::numeric_limits<std::size_t>::max()) return;
    // Grows with 1024 spare slots, so a run of new ids does not resize on each one.
    if (key.id() >= marks_.size()) marks_.resize(std::size_t(key.id()) + 1024, 0);
    // A name already marked in this reading is not counted again.
    if (marks_[key.id()] == stamp_) return;
    marks_[key.id()] = stamp_;
    if (++count_ > limit_) throw Unreadable{};
  }

 private:
  std::size_t limit_;
  std::size_t count_ = 0;
  static thread_local std::vector<std::uint32_t> marks_;
  static thread_local std::uint32_t stamp_;
};

thread_local std::vector<std::uint32_t> DistinctNames::marks_;
thread_local std::uint32_t DistinctNames::stamp_ = 0;

class DomReader {
 public:
  explicit DomReader(const ReadLimits& limits) : limits_(limits), names_(limits.maxFieldNames) {}

  Object object(simdjson::dom::object object) {
    Object result;
    result.reserve(object.size());
    // Small maps check for repeated names by scanning; big ones (an attacker's file) by
    // hashing, so a huge object cannot make reading quadratic. A repeated name keeps its first
    // position and takes the last value, as maps do.
    if (object.size() <= 32) {
      for (auto field : object) result.set(name(field.key), value(field.value));
      return result;
    }
    // Maps each id to whether it was seen, which makes every lookup constant time.
    std::unordered_map<std::uint32_t, bool> seen;
    for (auto field : object) {
      const Key key = name(field.key);
      // emplace succeeds only for the first occurrence, which is appended without a search; a
      // repeat goes through set.
      if (seen.emplace(key.id(), true).second) {
        result.append(key, value(field.value));
      } else {
        result.set(key, value(field.value));
      }
    }
    return result;
  }

  Value value(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
      case element_type::OBJECT:
        // The switch has already checked the type, so value_unsafe does not need the error check.
        return object(element.get_object().value_unsafe());
      case element_type::ARRAY: {
        auto array = element.get_array().value_unsafe();
        Array items;
        items.reserve(array.size());
        for (auto item : array) items.push_back(value(item));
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
    // Any element type not listed gives null.
    return nullptr;
  }

 private:
  Key name(std::string_view text) {
    // The length is checked before any lookup or insertion into the name pool.
    if (text.size() > limits_.maxFieldNameBytes) throw Unreadable{};
    if (limits_.knownNamesOnly) {
      const auto known = Key::known(text);
      // NewFieldName is not Unreadable, so readValue and readObject do not catch it and it reaches
      // the caller, which can read the value again.
      if (!known) throw NewFieldName{};
      names_.add(*known);
      return *known;
    }
    const auto key = Key::fromOutside(text, limits_.nameShare);
    // A name that fromOutside refuses makes the whole value unreadable.
    if (!key) throw Unreadable{};
    names_.add(*key);
    return *key;
  }

  // Held by reference: a DomReader must not outlive the limits it was given.
  const ReadLimits& limits_;
  DistinctNames names_;
};

}  // namespace

std::optional<Value> readValue(simdjson::dom::element element, const ReadLimits& limits) {
  try {
    // A new DomReader for each call starts a new DistinctNames count, so names are counted per
    // value read.
    return DomReader(limits).value(element);
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

std::optional<Object> readObject(simdjson::dom::object object, const ReadLimits& limits) {
  try {
    return DomReader(limits).object(object);
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

std::optional<Value> parseJson(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  // simdjson reads past the end of its input, so the text is copied into a padded string first;
  // invalid JSON or UTF-8 gives none.
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  return readValue(root);
}

namespace {

// The end of the run of characters a number token can hold.
std::size_t numberTokenEnd(std::string_view text, std::size_t at) {
  // Greedy over every character a number may hold, so "1-2" is one token that isJsonNumber then
  // rejects.
  while (at < text.size() &&
         std::string_view("0123456789+-.eE").find(text[at]) != std::string_view::npos)
    ++at;
  return at;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    return i > start;
  };
  if (i < token.size() && token[i] == '-') ++i;
  // A leading zero is taken alone, so in "01" the '1' is left over and the final length check
  // fails.
  if (i < token.size() && token[i] == '0') {
    ++i;
  } else if (!digits()) {
    return false;
  }
  // After a dot at least one digit must follow, so "1." is rejected.
  if (i < token.size() && token[i] == '.' && (++i, !digits())) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == token.size();
}

// A JSON number that no number type holds: an integer beyond 64 bits, or a double that overflows.
bool beyondNumberTypes(std::string_view token) {
  if (!isJsonNumber(token)) return false;
  const char* first = token.data();
  const char* last = first + token.size();
  // Integer tokens are checked against int64 when negative, else uint64, the types simdjson holds:
  // 18446744073709551615 fits, but 18446744073709551616 is beyond them.
  if (token.find_first_of(".eE") == std::string_view::npos) {
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    return token.front() == '-' ? std::from_chars(first, last, signedValue).ec != std::errc()
                                : std::from_chars(first, last, unsignedValue).ec != std::errc();
  }
  // parseDouble gives infinity on overflow, so 1e400 is quoted, while 1e-400 reads as 0 and stays
  // a number.
  const auto value = parseDouble(token);
  return !value || !std::isfinite(*value);
}

}  // namespace

std::string mendJsonText(std::string_view bytes) {
  // The byte-order mark comes off before repair, so it cannot reach the output.
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  const std::string text = repairUtf8(bytes);
  std::string out;
  out.reserve(text.size() + 64);
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (inText) {
      if (c < 0x20) {
        appendControlEscape(out, c);
        continue;
      }
      out += char(c);
      if (c == '"') {
        inText = false;
      } else if (c == '\\' && i + 1 < text.size() &&
                 static_cast<unsigned char>(text[i + 1]) >= 0x20) {
        out += text[++i];  // an escaped character, a double quote included
      }
      continue;
    }
    // Outside a text, a minus or a digit starts a number; digits inside keys and values go through
    // the text branch above.
    if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t end = numberTokenEnd(text, i);
      const std::string_view token = std::string_view(text).substr(i, end - i);
      const bool quote = beyondNumberTypes(token);
      if (quote) out += '"';
      out += token;
      if (quote) out += '"';
      // The loop adds one, so setting i to end - 1 resumes right after the token.
      i = end - 1;
      continue;
    }
    if (c == '"') inText = true;
    // Outside a text, a control byte that is not JSON white space becomes a blank: a form feed
    // turns into ' '.
    out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : char(c);
  }
  return out;
}

}  // namespace vk
