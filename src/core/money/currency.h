// The fixed table of the 21 currencies a book can keep its accounts in.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vk {

struct Currency {
  std::string_view code;
  std::string_view symbol;
  std::string_view name;
  bool indianGrouping;
  int decimals;
};

// In the order in which currency pickers list them.
std::span<const Currency> currencies();

// The row with exactly this code; the rupee for any other text.
const Currency& currencyOf(std::string_view code);

// Minor units in one major unit: 1000 for 3 decimals, 1 for 0, 100 otherwise.
std::int64_t unitFactor(int decimals);

// How a currency picker shows a row: symbol, two spaces, code, " — ", translated name.
std::string currencyPickerText(const Currency& currency);

}  // namespace vk
