#include "core/gst/gst_rates.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/text.h"
#include "core/gst/portal_json.h"
#include "core/i18n/i18n.h"

namespace vk {
namespace {

// Where each comes from is in docs/design.md ("Notified GST rates").
constexpr std::array<double, 13> kNotifiedRates{0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40};

// Rates are typed as text and parsed, so 0.10 and 0.1 are the same double already; the margin
// only keeps a computed rate from missing its entry by a rounding step.
constexpr double kSameRate = 1e-9;

std::string rateText(double rate) {
  return wholeOrDouble(rate).text();
}

}  // namespace

std::span<const double> notifiedGstRates() {
  return kNotifiedRates;
}

bool isNotifiedGstRate(double rate) {
  return std::any_of(kNotifiedRates.begin(), kNotifiedRates.end(),
                     [rate](double notified) { return std::fabs(notified - rate) < kSameRate; });
}

std::string notifiedGstRatesText() {
  std::string text;
  for (double rate : kNotifiedRates) text += (text.empty() ? "" : ", ") + rateText(rate);
  return text;
}

std::optional<std::string> rateWarning(double rate) {
  if (isNotifiedGstRate(rate)) return std::nullopt;
  std::string text = t("GST {rate} % is not a notified rate ({rates} %)");
  text = replaceAll(std::move(text), "{rate}", rateText(rate));
  return replaceAll(std::move(text), "{rates}", notifiedGstRatesText());
}

}  // namespace vk
