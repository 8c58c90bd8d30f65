// The store's indexes: records by kind and book, entries by party and by bill, stock movements
// by item. Each change of a record refiles just that record, so the derived figures of a large
// khata stay cheap after a single edit; sorted views and party figures are rebuilt lazily per
// group.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/store/rec.h"

namespace vk {

// The order of entries everywhere: by date text, then by time stamp (then insertion order).
bool _byDate(const Rec& a, const Rec& b);

class RecordIndex {
 public:
  void clear();
  // Files a new or changed record (its kind, book, deletion mark or data may have changed).
  void file(Rec& rec);
  // Takes a record out of every index (it leaves the store).
  void unfile(Rec& rec);

  // Records of a kind in a book, in insertion order, deleted ones included.
  const std::vector<Rec*>& ofKind(std::string_view kind, std::string_view book) const;
  // Every record of a kind in any book, in insertion order.
  std::vector<Rec*> allOfKind(std::string_view kind) const;

  // A party's entries that are not deleted, ordered by _byDate.
  const std::vector<const Rec*>& entriesOf(std::string_view party);
  // A book's cash entries (entries for no party) that are not deleted, ordered by _byDate.
  const std::vector<const Rec*>& cashEntriesOf(std::string_view book) const;
  // A stamp that moves on whenever something a party's figures derive from may have changed:
  // its entries, its own record, or, for every party at once, a book's currency. Figures
  // derived under one stamp hold while it stays.
  std::uint64_t partyStamp(std::string_view party);
  // Moves every party's stamp on (a currency or the day changed).
  void forgetStatuses();

  // The cached stock on hand of an item, empty after any change of the item, its movements or
  // a bill line naming it.
  std::optional<double>& stockSlot(std::string_view item);

  // An item's stock movements that are not deleted, newest date first.
  const std::vector<const Rec*>& stockMovesOf(std::string_view item);

  // Entries written for a bill, deleted ones included, in no particular order.
  const std::vector<Rec*>& entriesOfBill(std::string_view bill) const;

  // Bills of a book that are not deleted, newest first: date, then number, both as text
  // descending; bills alike in both keep the order they were made in.
  std::vector<const Rec*> billsOf(std::string_view book);
  // Adds to a running stock figure what the lines of the bills of the item's own book take out
  // (sales) or bring in (other types), bill by bill newest first and line by line.
  double addBillLines(const Rec& item, double onHand);

 private:
  struct Group {
    std::vector<const Rec*> recs;
    bool sorted = true;
    std::uint64_t stamp = 0;       // of a party
    std::optional<double> onHand;  // of an item
  };
  void changed(Group& group);
  static const std::vector<const Rec*>& sortedByDate(Group& group);
  void itemChanged(std::string_view item);
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Text keys to small ids; looked up without building a string.
  using Ids = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

  static std::uint32_t find(const Ids& ids, std::string_view key);
  template <typename Slots>
  static std::uint32_t findOrAdd(Ids& ids, Slots& slots, std::string_view key);
  Group* groupOf(const Ids& ids, std::string_view key);
  void leaveGroups(Rec& rec);

  struct BillKey {
    std::string date;
    std::string no;
    std::int64_t seq;
    const Rec* bill;
  };
  struct NewestFirst {
    bool operator()(const BillKey& a, const BillKey& b) const;
  };
  // Takes a bill out of the bill order and the item figures, and puts it back when it is live.
  void fileBill(const Rec& bill);
  void unfileBill(const Rec& bill);
  // The bill order and line figures are built when first asked for, not while a khata loads,
  // and kept up to date from then on.
  void ensureBillIndex();
  bool billIndexBuilt_ = false;

  // Stamps only ever rise, across clear() too, so no figure outlives what it came from.
  std::uint64_t lastStamp_ = 0;
  std::uint64_t stampFloor_ = 0;

  Ids kindBookIds_;
  std::deque<std::vector<Rec*>> kindBook_{1};  // id 0: filed nowhere
  Ids partyIds_;
  Ids itemIds_;
  Ids cashIds_;  // by book
  // Parties', items' and books' cash groups share the ids. Sorted when first asked for, by
  // readers too.
  mutable std::deque<Group> groups_{1};
  Ids billIds_;
  std::deque<std::vector<Rec*>> bills_{1};
  // Live bills per book in their listing order; where each bill stands; and per item, the
  // signed quantities of the lines naming it, per bill in the same order.
  std::unordered_map<std::string, std::set<BillKey, NewestFirst>, TextHash, std::equal_to<>>
      billOrder_;
  std::unordered_map<const Rec*, BillKey> billKeys_;
  std::unordered_map<std::string, std::map<BillKey, std::vector<double>, NewestFirst>, TextHash,
                     std::equal_to<>>
      itemLines_;
  std::unordered_map<const Rec*, std::vector<std::string>> billItems_;
};

}  // namespace vk
