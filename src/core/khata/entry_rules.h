// What the entry sheet works out before it writes an entry: the amount typed as a small sum
// (120+45×2, 1,000 / 4, 200×10%), the credit-limit check, and the payment modes and cash
// categories an entry may carry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vk {

// The amount text worked out: × and ÷ count as * and /, commas and spaces are ignored, "10%"
// is 0.1, * and / bind before + and -. None for anything else: a leading minus, two operators
// in a row, a stray "." or "%", an operator at the end, a division by 0, letters.
std::optional<double> calc(std::string_view text);

// True when the text holds one of + - * / × ÷ %: only then is the result shown under the field.
bool hasCalcOperator(std::string_view text);

// The largest amount one entry may carry, in minor units: far above any shop's entry, and low
// enough that balances summed over thousands of entries stay exact in 64 bits.
inline constexpr std::int64_t kMaxEntryMinor = 1'000'000'000'000'000;

// The balance a credit would leave, when it goes above the party's limit; none when the limit
// is not in force (0 or less) or is kept. All in minor units: the limit, the party's balance
// now, the amount typed, and the amount of the entry being edited (0 for a new one).
std::optional<std::int64_t> balanceAboveLimit(std::int64_t limit, std::int64_t balance,
                                              std::int64_t amount, std::int64_t edited);

struct PaymentMode {
  std::string_view value;  // stored in the entry's "mode"
  std::string_view label;  // English, shown translated
};
std::span<const PaymentMode> paymentModes();
// The label of a stored mode; any value outside the table is "Other".
std::string_view modeLabel(std::string_view mode);

// The cash categories, stored as these English texts and shown translated, in picker order.
std::span<const std::string_view> cashCategories();

}  // namespace vk
