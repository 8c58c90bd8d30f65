/*
 * Maps names to process-wide integer ids and back, and gives Object and Value their lookups and
 * conversions. Each Key lookup first asks the calling thread's RecentNames cache, and only on a
 * miss goes to the shared KeyPool under its mutex; it then caches the answer. The plain
 * constructor always adds a missing name, fromOutside adds one only within the outside share, and
 * known never adds one. Objects are vectors of members, searched front to back.
 */
#include "core/base/value.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "core/base/json.h"
#include "core/base/text.h"

namespace vk {
namespace {

// Key names live in fixed-size chunks that never move, so a reader holding an id can look its
// name up without a lock while another thread interns new keys.
class KeyPool {
 public:
  static constexpr std::uint32_t kChunkBits = 10;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
  static constexpr std::uint32_t kMaxChunks = 4096;
  // With the defaults, the outside share is 2^18 names against a pool of 1024 × 4096 = 2^22 ids,
  // so names from outside can take at most a quarter of it.
  static_assert(Key::kOutsideShare.names * 4 <= std::size_t{kChunkSize} * kMaxChunks,
                "names from outside leave most of the pool to the program's own");

  // The empty name is interned first and so gets id 0, the id a default-constructed Key holds,
  // whose name() is therefore empty.
  KeyPool() { intern(""); }

  std::uint32_t intern(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    // The pool is full once count_ reaches 4096 × 1024 = 4,194,304 ids. A name already present is
    // still found above.
    if (count_ >> kChunkBits >= kMaxChunks) throw std::length_error("too many distinct names");
    return add(name);
  }

  std::optional<std::uint32_t> find(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    return std::nullopt;
  }

  std::optional<std::uint32_t> internFromOutside(std::string_view name, Key::Share share) {
    share.names = std::min(share.names, Key::kOutsideShare.names);
    share.bytes = std::min(share.bytes, Key::kOutsideShare.bytes);
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    // The counters are shared by every caller, whatever share it passes. The outsideBytes_ >
    // share.bytes test must come first: a caller passing a smaller share than earlier callers may
    // find the counter already past it, and the subtraction would then wrap round. A name already
    // in the pool is returned above without being charged.
    if (outsideNames_ >= share.names || outsideBytes_ > share.bytes ||
        name.size() > share.bytes - outsideBytes_)
      return std::nullopt;
    ++outsideNames_;
    outsideBytes_ += name.size();
    return add(name);
  }

  std::string_view name(std::uint32_t id) const {
    return chunks_[id >> kChunkBits][id & (kChunkSize - 1)];
  }

 private:
  std::uint32_t add(std::string_view name) {
    const std::uint32_t id = count_;
    const std::uint32_t chunk = id >> kChunkBits;
    // A chunk is allocated the first time an id falls in it and is never freed or moved. So the
    // strings in it, and the views of them held by ids_, stay where they are.
    if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<std::string[]>(kChunkSize);
    std::string& slot = chunks_[chunk][id & (kChunkSize - 1)];
    slot = std::string(name);
    // The map key views the stored copy, not the caller's bytes, so the slot must be filled before
    // this line.
    ids_.emplace(std::string_view(slot), id);
    ++count_;
    return id;
  }

  std::mutex mutex_;
  std::uint32_t count_ = 0;
  std::size_t outsideNames_ = 0;
  std::size_t outsideBytes_ = 0;
  std::unordered_map<std::string_view, std::uint32_t> ids_;
  std::array<std::unique_ptr<std::string[]>, kMaxChunks> chunks_;
};

KeyPool& pool() {
  static KeyPool instance;
  return instance;
}

// The names this thread looked up last, by a hash of their bytes. Reading a khata repeats a few
// dozen short names millions of times; this spares each the pool's lock and hash. A name once
// in the pool keeps its id for good, so a remembered id never goes stale.
class RecentNames {
 public:
  // A direct-mapped cache: each name has one slot, and another name hashing to it simply replaces
  // it. Names over 23 bytes are never cached.
  std::optional<std::uint32_t> find(std::string_view name) const {
    if (name.size() > kLongest) return std::nullopt;
    const Slot& slot = slots_[slotOf(name)];
    if (slot.length != name.size() || std::string_view(slot.name, slot.length) != name)
      return std::nullopt;
    return slot.id;
  }

  std::uint32_t remember(std::string_view name, std::uint32_t id) {
    if (name.size() > kLongest) return id;
    Slot& slot = slots_[slotOf(name)];
    name.copy(slot.name, name.size());
    slot.length = std::uint8_t(name.size());
    slot.id = id;
    return id;
  }

 private:
  static constexpr std::size_t kLongest = 23;
  static constexpr std::size_t kSlots = 256;
  struct Slot {
    char name[kLongest];
    std::uint8_t length = 0xff;  // no name has this length: the slot is empty
    std::uint32_t id = 0;
  };

  static std::size_t slotOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // FNV-1a over the bytes, with bits 16 to 23 folded onto the low byte that picks one of the 256
    // slots.
    return (hash ^ (hash >> 16)) & (kSlots - 1);
  }

  std::array<Slot, kSlots> slots_{};
};

RecentNames& recentNames() {
  thread_local RecentNames names;
  return names;
}

}  // namespace

Key::Key(std::string_view name) {
  RecentNames& recent = recentNames();
  const auto known = recent.find(name);
  id_ = known ? *known : recent.remember(name, pool().intern(name));
}

std::optional<Key> Key::fromOutside(std::string_view name, Share share) {
  RecentNames& recent = recentNames();
  // A cached name is already in the pool, and internFromOutside would return its id without
  // charging the share, so a hit needs no share check.
  auto id = recent.find(name);
  if (!id) {
    id = pool().internFromOutside(name, share);
    if (!id) return std::nullopt;
    recent.remember(name, *id);
  }
  Key key;
  key.id_ = *id;
  return key;
}

std::optional<Key> Key::known(std::string_view name) {
  RecentNames& recent = recentNames();
  auto id = recent.find(name);
  if (!id) {
    id = pool().find(name);
    if (!id) return std::nullopt;
    recent.remember(name, *id);
  }
  Key key;
  key.id_ = *id;
  return key;
}

std::string_view Key::name() const {
  return pool().name(id_);
}

Object::Object(std::initializer_list<Member> members) {
  members_.reserve(members.size());
  for (const Member& m : members) set(m.key, m.value);
}

const Value* Object::find(Key key) const {
  for (const Member& m : members_)
    if (m.key == key) return &m.value;
  return nullptr;
}

Value* Object::find(Key key) {
  for (Member& m : members_)
    if (m.key == key) return &m.value;
  return nullptr;
}

void Object::set(Key key, Value value) {
  if (Value* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  members_.push_back(Member{key, std::move(value)});
}

void Object::append(Key key, Value value) {
  // With a duplicate key, find, set and erase act on the first member only.
  members_.push_back(Member{key, std::move(value)});
}

bool Object::erase(Key key) {
  for (auto it = members_.begin(); it != members_.end(); ++it) {
    if (it->key == key) {
      members_.erase(it);
      return true;
    }
  }
  return false;
}

// Members are compared in order, so objects holding the same members in a different order are
// unequal.
bool operator==(const Object& a, const Object& b) {
  return a.members_ == b.members_;
}

double Value::number() const {
  if (const auto* i = integer()) return static_cast<double>(*i);
  if (const auto* d = floating()) return *d;
  return 0.0;
}

std::string Value::text() const {
  switch (type()) {
    case Type::Null:
      return {};
    case Type::String:
      return *string();
    case Type::Bool:
      return isTrue() ? "true" : "false";
    default: {
      std::string out;
      writeJson(out, *this);
      return out;
    }
  }
}

std::string textOf(const Object& data, Key key, std::string_view fallback) {
  const Value* v = data.find(key);
  if (!v || v->isNull()) return std::string(fallback);
  return v->text();
}

double numberOf(const Object& data, Key key) {
  const Value* v = data.find(key);
  if (!v || v->isNull()) return 0;
  // The view from trimmed points into the temporary string returned by text(), which lives only to
  // the end of this statement, so the parse must stay inside it. A flag reads as its text and
  // fails to parse, so true gives 0.
  const auto parsed = v->isNumber() ? std::optional(v->number()) : parseDouble(trimmed(v->text()));
  // A stored infinity or a parsed NaN also counts as 0.
  return parsed && std::isfinite(*parsed) ? *parsed : 0;
}

}  // namespace vk
