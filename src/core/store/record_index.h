// The store's indexes: records by kind and book, entries by party, stock movements by item.
// Each change of a record refiles just that record, so the derived figures of a large khata
// stay cheap after a single edit; sorted views and party figures are rebuilt lazily per group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/store/party_status.h"
#include "core/store/rec.h"

namespace vk {

// The order of entries everywhere: by date text, then by time stamp (then insertion order).
bool _byDate(const Rec& a, const Rec& b);

class RecordIndex {
 public:
  void clear();
  // Files a new or changed record (its kind, book, deletion mark or data may have changed).
  void file(Rec& rec);

  // Records of a kind in a book, in insertion order, deleted ones included.
  const std::vector<Rec*>& ofKind(std::string_view kind, std::string_view book) const;

  // A party's entries that are not deleted, ordered by _byDate.
  const std::vector<const Rec*>& entriesOf(std::string_view party);
  // The cached status of a party, empty after any change that touches it.
  std::optional<PartyStatus>& statusSlot(std::string_view party);
  // Throws away every cached status (a currency or the day changed).
  void forgetStatuses();

  // An item's stock movements that are not deleted, newest date first.
  const std::vector<const Rec*>& stockMovesOf(std::string_view item);

  // Entries written for a bill, deleted ones included, in no particular order.
  const std::vector<Rec*>& entriesOfBill(std::string_view bill) const;
  // Every record of a kind in any book, in insertion order.
  std::vector<Rec*> allOfKind(std::string_view kind) const;

  // Changes whenever a bill of the book is added, changed or removed.
  std::uint64_t billsVersion(std::string_view book) const;

 private:
  struct Group {
    std::vector<const Rec*> recs;
    bool sorted = true;
    std::optional<PartyStatus> status;
  };

  std::uint32_t kindBookId(const Rec& rec);
  void unfileFromGroup(std::unordered_map<std::string, Group>& groups, const Rec& rec);

  std::unordered_map<std::string, std::uint32_t> kindBookIds_;
  std::vector<std::vector<Rec*>> kindBook_{1};  // id 0: filed nowhere
  std::unordered_map<std::string, Group> byParty_;
  std::unordered_map<std::string, Group> byItem_;
  std::unordered_map<std::string, std::vector<Rec*>> byBill_;
  std::unordered_map<std::string, std::uint64_t> billsVersion_;
  std::uint64_t nextBillsVersion_ = 1;
};

}  // namespace vk
