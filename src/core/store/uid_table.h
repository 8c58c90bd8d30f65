// The store's records by uid: an open table of the records themselves (each uid is read from its
// record) beside the uid's hash. It takes half the memory of a node-based map, and growing it
// moves slots without reading a record, so even a large khata grows it in a few milliseconds
// instead of stalling the batch that crossed the line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vk {

struct Rec;

class UidTable {
 public:
  Rec* find(std::string_view uid) const;
  // Files the record under its uid, in place of a record filed under the same uid before.
  void put(Rec& rec);
  // The record already filed under the record's uid; when there is none, files the record.
  Rec* putIfAbsent(Rec& rec);
  void erase(std::string_view uid);
  // Makes room for this many records in all, so that filing them grows nothing.
  void reserve(std::size_t records);
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Rec* rec = nullptr;
  };
  static std::uint64_t hashOf(std::string_view uid);
  // The slot holding the uid, else the free slot where it goes.
  std::size_t locate(std::string_view uid, std::uint64_t hash) const;
  void growTo(std::size_t capacity);

  std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
  std::size_t size_ = 0;
};

}  // namespace vk
