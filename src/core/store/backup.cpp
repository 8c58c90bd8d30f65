// Backup files: writing the whole store, and merging a backup back in.
#include <simdjson.h>

#include <stdexcept>

#include "core/base/json.h"
#include "core/ports/clock.h"
#include "core/store/ledger.h"

namespace vk {

std::string Ledger::backupJson() const {
  std::string out;
  out.reserve(320 * size());
  out += "{\"app\":\"vantro-kuvi\",\"exported\":";
  writeJsonString(out, isoLocal(clock_.nowMs()));
  out += ",\"recs\":[";
  bool first = true;
  forEach([&](const Rec& rec) {
    if (!first) out += ',';
    first = false;
    writeRecJson(out, rec, false);
  });
  out += "]}";
  return out;
}

ImportResult Ledger::importBackup(std::string_view backupText) {
  ImportResult result;
  simdjson::dom::parser parser;
  simdjson::padded_string padded(backupText);
  simdjson::dom::element root;
  simdjson::dom::object object;
  if (parser.parse(padded).get(root) != simdjson::SUCCESS ||
      root.get_object().get(object) != simdjson::SUCCESS) {
    result.failed = true;
    return result;
  }
  simdjson::dom::element recsField;
  simdjson::dom::array recs;
  bool hasRecs = false;
  if (object["recs"].get(recsField) == simdjson::SUCCESS) {
    hasRecs = recsField.get_array().get(recs) == simdjson::SUCCESS;
    result.failed = !hasRecs;
  }

  if (hasRecs) {
    for (auto element : recs) {
      std::optional<Rec> rec;
      try {
        rec = recFromJson(element);
      } catch (const std::length_error&) {
        rec.reset();
      }
      if (!rec) {
        result.failed = true;
        break;
      }
      Rec* existing = getMutable(rec->uid);
      if (existing && existing->ts >= rec->ts) continue;
      rec->dirty = true;
      if (existing) {
        replaceContent(*existing, std::move(*rec));
        markUnsaved(*existing);
      } else {
        markUnsaved(insert(std::make_unique<Rec>(std::move(*rec))));
      }
      ++result.taken;
    }
  }

  // A file that failed part-way keeps what it gave, and that must reach the disk too.
  if (result.failed && result.taken == 0) return result;
  if (!cur_) {
    const auto all = books();
    if (!all.empty()) cur_ = all.front()->uid;
  }
  _changed();
  return result;
}

}  // namespace vk
