/*
 * An open-addressing table with linear probing over a power-of-two vector of slots, each holding a
 * Rec pointer and its uid's hash. locate walks from hash & mask to the matching slot or the first
 * free one. put and putIfAbsent call reserve first, so a free slot always remains and every probe
 * ends. erase closes the gap by shifting later entries back instead of leaving markers. growTo
 * re-files slots by their stored hash alone.
 */
#include "core/store/uid_table.h"

#include <functional>

#include "core/store/rec.h"

namespace vk {
namespace {

constexpr std::size_t kSmallest = 16;

// Room for the records within the table's three quarters.
std::size_t capacityFor(std::size_t records) {
  std::size_t capacity = kSmallest;
  while (capacity / 4 * 3 < records) capacity *= 2;
  return capacity;
}

}  // namespace

std::uint64_t UidTable::hashOf(std::string_view uid) {
  return std::hash<std::string_view>{}(uid);
}

std::size_t UidTable::locate(std::string_view uid, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // The loop ends only because at most three quarters of the slots are used, which leaves a free
  // slot.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.rec || (slot.hash == hash && slot.rec->uid == uid)) return i;
  }
}

Rec* UidTable::find(std::string_view uid) const {
  // Also guards an empty vector, where slots_.size() - 1 would wrap around.
  if (size_ == 0) return nullptr;
  return slots_[locate(uid, hashOf(uid))].rec;
}

Rec* UidTable::putIfAbsent(Rec& rec) {
  // Growing moves slots, so it must happen before locate; a uid already filed still reserves room
  // for one more.
  reserve(size_ + 1);
  const std::uint64_t hash = hashOf(rec.uid);
  Slot& slot = slots_[locate(rec.uid, hash)];
  if (slot.rec) return slot.rec;
  slot = {hash, &rec};
  ++size_;
  return nullptr;
}

void UidTable::put(Rec& rec) {
  reserve(size_ + 1);
  const std::uint64_t hash = hashOf(rec.uid);
  Slot& slot = slots_[locate(rec.uid, hash)];
  if (!slot.rec) ++size_;
  slot = {hash, &rec};
}

void UidTable::erase(std::string_view uid) {
  if (size_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = locate(uid, hashOf(uid));
  if (!slots_[hole].rec) return;
  // Moves back each later slot of the run that may stand in the hole, so that every lookup
  // still finds its record before the first free slot.
  for (std::size_t next = (hole + 1) & mask; slots_[next].rec; next = (next + 1) & mask) {
    const std::size_t home = slots_[next].hash & mask;
    // A record whose home lies cyclically in (hole, next] would be lost if moved before its home,
    // so it stays. With mask 15, hole 14 and next 1, home 0 stays and home 13 moves.
    const bool homeAfterHole = hole <= next ? (home > hole && home <= next)  // run not wrapped
                                            : (home > hole || home <= next);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = {};
  --size_;
}

void UidTable::reserve(std::size_t records) {
  if (records <= slots_.size() / 4 * 3) return;
  growTo(capacityFor(records));
}

void UidTable::growTo(std::size_t capacity) {
  std::vector<Slot> old(capacity);
  // After the swap, slots_ is the new empty vector and old holds the slots being re-filed.
  old.swap(slots_);
  const std::size_t mask = capacity - 1;
  for (const Slot& slot : old) {
    if (!slot.rec) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].rec) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void UidTable::clear() {
  slots_.clear();
  // Frees the memory; the next put grows the table back to 16 slots.
  slots_.shrink_to_fit();
  size_ = 0;
}

}  // namespace vk
