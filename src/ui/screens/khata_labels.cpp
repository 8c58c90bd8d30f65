/*
 * Turns party records and khata figures into display strings, with each label passed through t for
 * translation.
 */
#include "ui/screens/khata_labels.h"

#include <array>
#include <utility>

#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/rec.h"

namespace vk::ui {

std::string joinDots(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += " · ";
    joined += part;
  }
  return joined;
}

std::string overdueLabel(std::int64_t days) {
  return t("Overdue") + " " + std::to_string(days) + " " + t("days");
}

bool isSupplier(const Rec& party) {
  return party.s(keys::type) == "supplier";
}

std::int64_t creditLimitOf(const Rec& party, const Currency& currency) {
  // The "limit" field is converted by toMinor at the currency's number of decimals.
  return toMinor(party.data.find("limit"), currency.decimals);
}

bool isOverLimit(std::int64_t balance, std::int64_t limit) {
  // A limit of 0 or below means none. A balance of 500 against a limit of 0 is never over; 500
  // against 400 is over; 400 against 400 is not.
  return limit > 0 && balance > limit;
}

std::string paymentModeLabel(std::string_view mode) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 5> kModes{{
      {"cash", "Cash"},
      {"upi", "UPI"},
      {"bank", "Bank"},
      {"card", "Card"},
      {"cheque", "Cheque"},
  }};
  // No mode gives an empty string; a stored value outside the table reads as "Other".
  if (mode.empty()) return {};
  for (const auto& [stored, label] : kModes)
    if (stored == mode) return t(label);
  return t("Other");
}

}  // namespace vk::ui
