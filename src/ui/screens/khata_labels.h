// How the khata's figures read on screen, shared by the parties list, the party page and the
// reminders list: the overdue badge, the over-limit rule, payment modes, the " · " joins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {
struct Currency;
struct Rec;
}  // namespace vk

namespace vk::ui {

// " · " between the parts that are not empty.
std::string joinDots(const std::vector<std::string>& parts);

// "Overdue 12 days", translated.
std::string overdueLabel(std::int64_t days);

// A missing type counts as a customer.
bool isSupplier(const Rec& party);

// The party's credit limit in minor units; 0 (no limit) when it does not read as a number.
std::int64_t creditLimitOf(const Rec& party, const Currency& currency);
// A limit is in force above 0, and the balance is over it only when strictly greater.
bool isOverLimit(std::int64_t balance, std::int64_t limit);

// "Cash", "UPI", "Bank", "Card", "Cheque" or "Other" (for any other stored value), translated;
// "" for no mode.
std::string paymentModeLabel(std::string_view mode);

}  // namespace vk::ui
