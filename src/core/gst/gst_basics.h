// Fixed GST tables and the small readers every GST feature shares: state codes, GSTIN check,
// PIN codes, the seller's and a party's state, services, unit codes, paise and portal dates.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/store/rec.h"

namespace vk {

struct GstState {
  std::string_view code;
  std::string_view name;
};

// The 37 states and territories in the order every state list shows them.
std::span<const GstState> gstStates();

// A state code from a code (7 -> 07), a GSTIN (its first two digits) or a full state name.
std::optional<std::string> stateCodeOf(std::string_view value);
std::optional<std::string> stateCodeOf(const Value* value);
// "27 · Maharashtra", or "" for a code outside the table.
std::string stateLabel(std::string_view code);

bool validGstin(std::string_view text);

// A six-digit PIN code not starting with 0, blanks ignored.
std::optional<std::int64_t> _pin(std::string_view value);

// The business profile of a book, or an empty map.
const Object& bizOf(const Rec* book);
std::string sellerGstin(const Rec* book);
std::optional<std::string> sellerState(const Rec* book);
std::optional<std::string> partyState(const Rec* party);

// An SAC code (HSN starting with 99) or a unit of time or service.
bool isService(const Object& line);

// The portal's unit quantity code of one of our units.
std::string_view uqcOf(std::string_view unit);

// Major units to paise, halves away from zero, whatever the book's currency.
std::int64_t toMinorD(double x);

// 2024-03-05 as 05/03/2024 (or with another separator); a text that is no date stays as it is.
std::string dmy(std::string_view ymdText, std::string_view separator = "/");

}  // namespace vk
