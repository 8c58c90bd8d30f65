// One stored record: a book, party, entry, bill, item, stock movement or recurring rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The record's JSON form, keys in the order k, uid, book, ts, del, data, dirty.
void writeRecJson(std::string& out, const Rec& rec, bool withDirty);
std::string toJson(const Rec& rec, bool withDirty = true);

// Reads a record; none when "k" or "uid" is not a text, or a field has an impossible type.
std::optional<Rec> recFromJson(simdjson::dom::element element);
std::optional<Rec> recFromJson(std::string_view text);

}  // namespace vk
