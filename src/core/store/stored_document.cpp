/*
 * Rebuilds a StoredDocument from a DocumentStorage in three steps: the head text is parsed as JSON
 * and its known fields copied, records arrive row by row through a RowReader, and any damage the
 * storage reports is noted last. Text that cannot be parsed goes to storage.setAside, and reading
 * continues with the rest. A head that still holds "recs" has those records read first, ahead of
 * the row records. It also sets rewriteAll and rewriteHead, so the next save writes rows and a
 * fresh head.
 */
#include "core/store/stored_document.h"

#include <simdjson.h>

#include <cmath>
#include <stdexcept>

#include "core/base/dates.h"
#include "core/base/json.h"
#include "core/base/json_simd.h"
#include "core/ports/document_storage.h"
#include "core/store/row_reader.h"

namespace vk {
namespace {

std::optional<std::string> optionalText(const Object& head, Key key) {
  const Value* v = head.find(key);
  // A key whose value is not a string counts the same as a missing key.
  if (v && v->isString()) return *v->string();
  return std::nullopt;
}

// Reads one record element; interning may refuse an absurd number of field names.
std::optional<Rec> readRecord(simdjson::dom::element element) {
  try {
    return recFromJson(element);
  } catch (const std::length_error&) {
    // Only length_error is caught; any other exception from recFromJson passes to the caller.
    return std::nullopt;
  }
}

// An older document held its records inline under "recs".
void readInlineRecords(DocumentStorage& storage, std::string_view headText, StoredDocument& doc) {
  simdjson::dom::parser parser;
  // simdjson reads past the end of its input, so the head is copied into a padded buffer first.
  simdjson::padded_string padded(headText);
  simdjson::dom::element root;
  simdjson::dom::array recs;
  // When the text fails to parse here, or "recs" is not an array, no record is added and both
  // rewrite flags stay as they were.
  if (parser.parse(padded).get(root) != simdjson::SUCCESS ||
      root["recs"].get_array().get(recs) != simdjson::SUCCESS)
    return;
  bool lost = false;
  for (auto element : recs) {
    if (auto rec = readRecord(element)) {
      doc.recs.push_back(std::make_unique<Rec>(std::move(*rec)));
    } else {
      lost = true;
    }
  }
  // The whole head text is set aside once, however many records failed; a head has no row seq,
  // hence nullopt.
  if (lost) storage.setAside("document", headText, std::nullopt);
  // Set even when every inline record was read, because inline records must move out into rows.
  doc.rewriteAll = true;
  doc.rewriteHead = true;
}

}  // namespace

void readHead(const Value& headValue, StoredDocument& doc) {
  const Object* head = headValue.object();
  if (!head) return;
  doc.cur = optionalText(*head, "cur");
  if (const Value* cursor = head->find("cursor"); cursor && cursor->isNumber()) {
    // An exact integer is kept as it is; otherwise the truncated double is clamped just inside
    // int64's range, so the cast cannot overflow: 3.7 gives 3, and 1e20 gives 9.2e18.
    const double d = std::trunc(cursor->number());
    doc.cursor = cursor->integer() ? *cursor->integer()
                                   : static_cast<std::int64_t>(std::clamp(d, -9.2e18, 9.2e18));
  }
  // A "last" that parseIsoLocal rejects is dropped, and doc.last stays empty.
  if (auto last = optionalText(*head, "last"); last && parseIsoLocal(*last)) doc.last = last;
  if (const Value* links = head->find("links"); links && links->array()) {
    for (const Value& link : *links->array()) {
      std::string text = link.text();
      // Duplicate links are dropped and first-seen order is kept: ["a","b","a"] gives ["a","b"].
      if (std::find(doc.links.begin(), doc.links.end(), text) == doc.links.end())
        doc.links.push_back(std::move(text));
    }
  }
  if (const Value* business = head->find("business"); business && business->object())
    doc.business = *business->object();
  if (const Value* shared = head->find("shared"); shared && shared->object())
    doc.shared = *shared->object();
  doc.owner = optionalText(*head, "owner");
}

StoredDocument readStoredDocument(DocumentStorage& storage) {
  StoredDocument doc;

  if (const auto headText = storage.readHead()) {
    std::optional<Value> head;
    try {
      // parseJson's length_error is treated like any other unreadable head.
      head = parseJson(*headText);
    } catch (const std::length_error&) {
      head.reset();
    }
    if (head && head->object()) {
      readHead(*head, doc);
      // The key is only tested here; the records are read by parsing the raw head text again with
      // simdjson.
      if (head->object()->contains("recs")) readInlineRecords(storage, *headText, doc);
    } else {
      // The head fields keep their defaults, and the unreadable text is kept aside rather than
      // overwritten at the next save.
      storage.setAside("document", *headText, std::nullopt);
      doc.rewriteHead = true;
    }
  }

  // Readable rows reach doc.recs; rows that cannot be read are set aside under their own seq.
  RowReader rows(
      [&](std::int64_t, std::unique_ptr<Rec> rec) { doc.recs.push_back(std::move(rec)); },
      [&](std::int64_t seq, std::string_view json) { storage.setAside("record", json, seq); });
  storage.readRows([&](std::int64_t seq, std::string_view json) { rows.add(seq, json); });
  // Called once after readRows returns, before doc.recs is counted for the damage report.
  rows.finish();
  if (const auto damage = storage.damage())
    doc.damage = StoredDocument::Damage{doc.recs.size(), damage->keptAt, damage->rebuilt};
  return doc;
}

}  // namespace vk
