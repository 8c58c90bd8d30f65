// Small text helpers shared by every module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Trims white space (blank, tab, line breaks) at both ends.
std::string_view trimmed(std::string_view s);
std::string trim(std::string_view s);

// Lower-cases A-Z; other characters are kept.
std::string lowerAscii(std::string_view s);
// Upper-cases a-z; other characters are kept.
std::string upperAscii(std::string_view s);

// A decimal floating-point number in the usual forms (sign, fraction, exponent), the whole text
// and nothing else; none when it does not parse. Infinities and NaN parse as themselves.
std::optional<double> parseDouble(std::string_view s);

// Fixed-point text with the given number of decimals (at most 8), correctly rounded from the
// double, an exact tie going away from zero: 2.125 gives 2.13 with 2 decimals.
std::string toFixed(double x, int digits);

// Replaces every "{name}" placeholder with its value.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace vk
