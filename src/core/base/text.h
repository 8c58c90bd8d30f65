// Small text helpers shared by every module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Trims Unicode white space at both ends: blanks, tabs and line breaks, and the no-break and
// other wide spaces that text pasted from documents and spreadsheets carries (and a stray
// byte-order mark), so 12 followed by a no-break space reads as 12.
std::string_view trimmed(std::string_view s);
std::string trim(std::string_view s);
// Trimmed, and every run of white space inside it one blank.
std::string squeezed(std::string_view s);

// Lower-cases every letter (Unicode simple case mapping): how names are compared for order and
// matched in searches, so "Éclair" sorts after "éb". Bytes that are not UTF-8 are kept.
std::string lowerCase(std::string_view s);
// Lower-cases A-Z only: for codes and keywords that are ASCII by definition.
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
