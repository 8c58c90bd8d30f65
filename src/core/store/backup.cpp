// Backup files: writing the whole store, and merging a backup back in.
#include <simdjson.h>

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

namespace {

// The backup's top-level object. A file that does not parse as it is gets a second chance with
// what other programs and hand edits commonly do to JSON mended (a byte-order mark, a malformed
// UTF-8 byte, a raw control character, a number beyond every type), so one such byte does not
// refuse the whole file.
bool parseBackup(simdjson::dom::parser& parser, std::string_view text,
                 simdjson::dom::object& object) {
  simdjson::dom::element root;
  if (parser.parse(simdjson::padded_string(text)).get(root) != simdjson::SUCCESS &&
      parser.parse(simdjson::padded_string(mendJsonText(text))).get(root) != simdjson::SUCCESS)
    return false;
  return root.get_object().get(object) == simdjson::SUCCESS;
}

}  // namespace

ImportResult Ledger::importBackup(std::string_view backupText) {
  ImportResult result;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (!parseBackup(parser, backupText, object)) {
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
      std::optional<Rec> rec = recFromJson(element);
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
