// Items and stock: stock on hand is never stored; it is counted from the opening stock, the
// manual movements and the bill lines every time.
#include <algorithm>
#include <cmath>

#include "core/base/json.h"
#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// Only plain spaces are dropped; tabs and other blanks stay.
std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::vector<const Rec*> Ledger::items() const {
  // Items are ordered by lower-cased name. The stable sort keeps store order among items whose
  // names match.
  std::vector<std::pair<std::string, const Rec*>> named;
  for (const Rec* item : currentBookRecords("item"))
    named.emplace_back(lowerCase(item->s(keys::name)), item);
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Rec*> sorted;
  sorted.reserve(named.size());
  for (const auto& entry : named) sorted.push_back(entry.second);
  return sorted;
}

std::string Ledger::addItem(Object data) {
  const std::string uid = _put("item", cur_.value_or(""), std::move(data)).uid;
  _changed();
  return uid;
}

const Rec* Ledger::itemByBarcode(std::string_view code) const {
  const std::string wanted = withoutBlanks(code);
  // A code that is empty after dropping spaces matches nothing, so items without a barcode are
  // never returned.
  if (wanted.empty()) return nullptr;
  // When several items share a code, the first in name order is returned.
  for (const Rec* item : items())
    if (withoutBlanks(item->s(keys::barcode)) == wanted) return item;
  return nullptr;
}

const std::vector<const Rec*>& Ledger::stockMoves(std::string_view item) {
  return index_.stockMovesOf(item);
}

// The quantity is added to stock on hand as it is, so a negative quantity takes stock out. The
// movement is dated today.
std::string Ledger::adjustStock(std::string_view item, std::string_view note, double qty) {
  const std::string uid = _put("stock", cur_.value_or(""),
                               {{keys::item, item},
                                {keys::qty, formatDouble(qty)},
                                {keys::note, trim(note)},
                                {keys::date, ymd(today())}})
                              .uid;
  _changed();
  return uid;
}

double Ledger::stockOnHand(std::string_view itemUid) {
  const Rec* item = get(itemUid);
  // An unknown item counts as zero stock and fills no cache slot.
  if (!item) return 0;
  std::optional<double>& cached = index_.stockSlot(itemUid);
  // Once the index slot holds a count, it is returned without recounting.
  if (cached) return *cached;
  double onHand = numberOf(item->data, keys::opening);
  // Opening stock plus every manual movement's quantity; the index then adds the bill lines and
  // the result is cached.
  for (const Rec* move : stockMoves(itemUid)) onHand += numberOf(move->data, keys::qty);
  cached = index_.addBillLines(*item, onHand);
  return *cached;
}

std::int64_t Ledger::stockValue() {
  WideSum value;
  for (const Rec* item : items()) {
    const double onHand = stockOnHand(item->uid);
    // Items at or below zero stock add nothing to the value.
    if (onHand <= 0) continue;
    const Value* price =
        item->data.contains(keys::buy) ? item->data.find(keys::buy) : item->data.find(keys::rate);
    const int decimals = currencyFor(item->book).decimals;
    // The price is turned into minor units of the item's own book currency, multiplied by the
    // quantity, and rounded to a whole minor unit. Example: "12.50" at 2 decimals is 1250; times
    // 3.5 on hand gives 4375.
    value += toMinor(double(toMinor(price, decimals)) * onHand, 0);
  }
  return value.value();
}

bool Ledger::isLowStock(const Rec& item) {
  const double low = numberOf(item.data, keys::low);
  // A threshold of zero or none means the item is never low.
  return low > 0 && stockOnHand(item.uid) <= low;
}

std::string quantityText(double qty) {
  // Whole quantities show no decimals and others show two: 3 shows as "3", 2.5 as "2.50".
  return qty == std::trunc(qty) ? toFixed(qty, 0) : toFixed(qty, 2);
}

}  // namespace vk
