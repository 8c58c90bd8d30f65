/*
 * Converts records to and from JSON. writeRecJson emits a fixed field order and writes data member
 * by member. recFromJson parses with simdjson and rejects a record whose k or uid is not text, or
 * whose book, ts or data has the wrong type. touchedTs gives each edit a strictly later ts within
 * the allowed range.
 */
#include "core/store/rec.h"

#include <algorithm>
#include <cmath>

#include "core/base/json.h"
#include "core/base/json_simd.h"

namespace vk {
namespace {

// The number truncated to whole milliseconds; none outside the range a ts may take.
std::optional<std::int64_t> saneTs(simdjson::dom::element ts) {
  using simdjson::dom::element_type;
  // Integers and fractional numbers are both taken, trunc dropping any fraction toward zero, when
  // the result lies in the range. An unsigned value too large for int64 falls to the default case
  // and is refused.
  switch (ts.type()) {
    case element_type::INT64: {
      const std::int64_t v = ts.get_int64().value_unsafe();
      if (v >= kEarliestTs && v <= kLatestTs) return v;
      return std::nullopt;
    }
    case element_type::DOUBLE: {
      const double d = std::trunc(ts.get_double().value_unsafe());
      if (d >= double(kEarliestTs) && d <= double(kLatestTs)) return static_cast<std::int64_t>(d);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// The fields of a record's object, found in one pass; where a name repeats, the first counts.
struct RecFields {
  std::optional<simdjson::dom::element> k, uid, book, ts, del, dirty, data;

  explicit RecFields(simdjson::dom::object object) {
    for (const auto field : object) {
      if (auto* slot = slotOf(field.key); slot && !*slot) *slot = field.value;
    }
  }

 private:
  std::optional<simdjson::dom::element>* slotOf(std::string_view name) {
    if (name == "k") return &k;
    if (name == "uid") return &uid;
    if (name == "book") return &book;
    if (name == "ts") return &ts;
    if (name == "del") return &del;
    if (name == "data") return &data;
    if (name == "dirty") return &dirty;
    return nullptr;
  }
};

// Only a JSON true counts; a missing field, null, 1 or "true" all read as false.
bool isTrue(const std::optional<simdjson::dom::element>& field) {
  return field && field->is_bool() && field->get_bool().value_unsafe();
}

}  // namespace

// For example, old 1000 and now 900 gives 1001, so ts never goes back when the clock does. Old
// 1000 and now 5000 gives 5000, and a ts at kLatestTs stays there.
std::int64_t touchedTs(std::int64_t oldTs, std::int64_t now) {
  const std::int64_t next = oldTs < kLatestTs ? oldTs + 1 : kLatestTs;
  return std::min(std::max(now, next), kLatestTs);
}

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
  // dirty is written only on request; saveNow asks for it, so the flag survives a reload.
  if (withDirty) out += rec.dirty ? ",\"dirty\":true" : ",\"dirty\":false";
  out += '}';
}

std::string toJson(const Rec& rec, bool withDirty) {
  std::string out;
  writeRecJson(out, rec, withDirty);
  return out;
}

std::optional<Rec> recFromJson(simdjson::dom::element element, const ReadLimits& limits) {
  simdjson::dom::object object;
  if (element.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
  const RecFields fields(object);
  Rec rec;
  std::string_view text;
  // k and uid must be text. book, ts and data may be missing or null, and then keep the defaults
  // of Rec.
  if (!fields.k || fields.k->get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  rec.k = text;
  if (!fields.uid || fields.uid->get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
  rec.uid = text;
  if (fields.book && !fields.book->is_null()) {
    if (fields.book->get_string().get(text) != simdjson::SUCCESS) return std::nullopt;
    rec.book = text;
  }
  if (fields.ts && !fields.ts->is_null()) {
    const auto ts = saneTs(*fields.ts);
    if (!ts) return std::nullopt;
    rec.ts = *ts;
  }
  rec.del = isTrue(fields.del);
  rec.dirty = isTrue(fields.dirty);
  if (fields.data && !fields.data->is_null()) {
    simdjson::dom::object data;
    if (fields.data->get_object().get(data) != simdjson::SUCCESS) return std::nullopt;
    // The data object is read under the limits; if that fails, the whole record is rejected.
    auto read = readObject(data, limits);
    if (!read) return std::nullopt;
    rec.data = std::move(*read);
  }
  return rec;
}

// The text is copied into padded storage, as the simdjson parser requires, and the default limits
// apply.
std::optional<Rec> recFromJson(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::padded_string padded(text);
  simdjson::dom::element root;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  return recFromJson(root);
}

}  // namespace vk
