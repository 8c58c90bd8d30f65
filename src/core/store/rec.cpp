#include "core/store/rec.h"

#include <cmath>
#include <limits>

#include "core/base/json.h"
#include "core/base/json_simd.h"

namespace vk {
namespace {

std::int64_t truncatedTs(simdjson::dom::element ts) {
  using simdjson::dom::element_type;
  switch (ts.type()) {
    case element_type::INT64:
      return ts.get_int64().value_unsafe();
    case element_type::UINT64:
      return std::numeric_limits<std::int64_t>::max();
    default: {
      const double d = ts.get_double().value_unsafe();
      constexpr double kLimit = 9.2e18;  // inside the 64-bit range, so the cast is defined
      return static_cast<std::int64_t>(std::trunc(std::clamp(d, -kLimit, kLimit)));
    }
  }
}

}  // namespace

void writeRecJson(std::string& out, const Rec& rec, bool withDirty) {
  out += "{\"k\":";
  writeJsonString(out, rec.k);
  out += ",\"uid\":";
  writeJsonString(out, rec.uid);
  out += ",\"book\":";
  writeJsonString(out, rec.book);
  out += ",\"ts\":";
  out += std::to_string(rec.ts);
  out += rec.del ? ",\"del\":true" : ",\"del\":false";
  out += ",\"data\":";
  // Objects are written in place rather than copied into a Value first.
  out += '{';
  bool first = true;
  for (const Member& m : rec.data) {
    if (!first) out += ',';
    first = false;
    writeJsonString(out, m.key.name());
    out += ':';
    writeJson(out, m.value);
  }
  out += '}';
  if (withDirty) out += rec.dirty ? ",\"dirty\":true" : ",\"dirty\":false";
  out += '}';
}

std::string toJson(const Rec& rec, bool withDirty) {
  std::string out;
  writeRecJson(out, rec, withDirty);
  return out;
}

std::optional<Rec> recFromJson(simdjson::dom::element element) {
  simdjson::dom::object object;
  if (element.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  Rec rec;
  std::string_view text;
  if (object["k"].get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  rec.k = text;
  if (object["uid"].get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  rec.uid = text;

  simdjson::dom::element field;
  if (object["book"].get(field) == simdjson::SUCCESS && !field.is_null()) {
    if (field.get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
    rec.book = text;
  }
  if (object["ts"].get(field) == simdjson::SUCCESS && !field.is_null()) {
    if (!field.is_number()) return std::nullopt;
    rec.ts = truncatedTs(field);
  }
  if (object["del"].get(field) == simdjson::SUCCESS)
    rec.del = field.is_bool() && field.get_bool().value_unsafe();
  if (object["dirty"].get(field) == simdjson::SUCCESS)
    rec.dirty = field.is_bool() && field.get_bool().value_unsafe();
  if (object["data"].get(field) == simdjson::SUCCESS && !field.is_null()) {
    simdjson::dom::object data;
    if (field.get_object().get(data) != simdjson::SUCCESS) return std::nullopt;
    rec.data = objectOf(data);
  }
  return rec;
}

std::optional<Rec> recFromJson(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  return recFromJson(root);
}

}  // namespace vk
