// What the stock screens share about an item: the units a form offers, the unit an item is
// counted in, and how quantities read on screen.
#pragma once

#include <QString>
#include <array>
#include <string>

namespace vk {
struct Rec;
}

namespace vk::ui {

// The units an item can be counted in, as stored (the form shows them translated).
inline constexpr std::array<const char*, 12> kItemUnits{
    "pcs", "kg", "g", "l", "ml", "m", "box", "pack", "dozen", "bag", "hour", "service"};

// The item's unit: "pcs" when it has none.
std::string unitOf(const Rec& item);

// Stock as the list and the sheet show it: "12 pcs", "2.50 kg".
QString quantityWithUnit(double qty, const std::string& unit);

// A movement's quantity: "+5" for 0 or more, "−2.50" below.
QString signedQuantity(double qty);

}  // namespace vk::ui
