// What the party form and the business profile accept as a PIN code and a UPI ID (the GSTIN is
// checked by validGstin). Both take the text as typed, already trimmed.
#pragma once

#include <string_view>

namespace vk {

// Six digits, the first not 0.
bool validPinCode(std::string_view text);

// At least two letters, digits, underscores, dots or hyphens, an "@", then at least two ASCII
// letters: name@okbank.
bool validUpiId(std::string_view text);

}  // namespace vk
