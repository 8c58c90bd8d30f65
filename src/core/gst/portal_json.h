// The JSON layout the GST portals take: one member or element per line, one blank of indent per
// level, a blank after each colon, [] and {} when empty, keys in the order they were added.
// Build documents from Value and Object (ordered), with Int for integers and Double for amounts.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/value.h"

namespace vk {

std::string portalJson(const Value& document);

// Paise as rupees for the portals: 11800 -> 118.0 (a double, always).
Value rupees(std::int64_t paise);
// A rate or quantity: an integer when whole, else the double.
Value wholeOrDouble(double v);
// A quantity: an integer when whole, else the double rounded to 3 decimals.
Value quantity(double v);

}  // namespace vk
