// One stored record: a book, party, entry, bill, item, stock movement or recurring rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json.h"
#include "core/base/value.h"

namespace simdjson::dom {
class element;
}

namespace vk {

struct Rec {
  std::string k;
  std::string uid;
  std::string book;
  std::int64_t ts = 0;
  bool del = false;
  Object data;
  bool dirty = false;

  // Place in the store's insertion order; also the record's key in storage. Not part of its
  // JSON form.
  std::int64_t seq = 0;
  // Changed since the last save handed to storage.
  bool unsaved = false;
  // Where the store's index filed the record last, so a change can move it (store-internal;
  // 0 means filed nowhere).
  std::uint32_t filedKindBook = 0;
  std::uint32_t filedGroup = 0;  // the party of an entry, the item of a stock movement
  std::uint32_t filedBill = 0;   // the bill of an entry

  // A data field as text, or the fallback when it is absent or null.
  std::string s(Key key, std::string_view fallback = "") const {
    return textOf(data, key, fallback);
  }
};

// Time stamps a record can carry: from the epoch to the end of the year 9999 (UTC). A ts beyond
// them cannot be read, so none comes near the end of the 64-bit range.
inline constexpr std::int64_t kEarliestTs = 0;
inline constexpr std::int64_t kLatestTs = 253'402'300'799'999;
// The ts of a record changed at `now`: later than both the clock and the old ts, by at least one
// millisecond, but never past kLatestTs.
std::int64_t touchedTs(std::int64_t oldTs, std::int64_t now);

// What one record read from a file may carry. The program's own records use a few dozen field
// names of a few letters each; a record beyond these limits cannot be read. Records, however
// many, fill at most three quarters of the names from outside, so the portal files and replies
// read after them still find room for theirs.
inline constexpr ReadLimits kRecordLimits{
    .maxFieldNames = 1000,
    .maxFieldNameBytes = 256,
    .nameShare = {Key::kOutsideShare.names / 4 * 3, Key::kOutsideShare.bytes / 4 * 3}};

// The record's JSON form, keys in the order k, uid, book, ts, del, data, dirty.
void writeRecJson(std::string& out, const Rec& rec, bool withDirty);
std::string toJson(const Rec& rec, bool withDirty = true);

// Reads a record; none when "k" or "uid" is not a text, a field has an impossible type, the ts
// lies outside kEarliestTs..kLatestTs, or the data go beyond kRecordLimits.
std::optional<Rec> recFromJson(simdjson::dom::element element,
                               const ReadLimits& limits = kRecordLimits);
std::optional<Rec> recFromJson(std::string_view text);

}  // namespace vk
