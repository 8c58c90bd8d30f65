// The GST rates the government has notified. A bill may carry any rate (the figures follow what
// was typed), but a rate outside this list is almost always a typing slip, and the portals and the
// return's offline tool question it.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vk {

// In percent, lowest first.
std::span<const double> notifiedGstRates();
bool isNotifiedGstRate(double rate);
// "0, 0.1, 0.25, …, 40": the list as the warnings name it.
std::string notifiedGstRatesText();

// "GST 13 % is not a notified rate (0, 0.1, …, 40 %)", through the translation lookup; none for a
// notified rate.
std::optional<std::string> rateWarning(double rate);

}  // namespace vk
