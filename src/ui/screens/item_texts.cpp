/*
 * Formats item quantities for the stock screens: quantityText supplies the number, and a missing
 * unit becomes "pcs".
 */
#include "ui/screens/item_texts.h"

#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

std::string unitOf(const Rec& item) {
  std::string unit = item.s(keys::unit);
  return unit.empty() ? std::string("pcs") : unit;
}

QString quantityWithUnit(double qty, const std::string& unit) {
  return qs(quantityText(qty)) + QStringLiteral(" ") + qs(unit);
}

QString signedQuantity(double qty) {
  // Adding 0.0 turns −0.0 into +0.0, so it reads "+0" rather than showing the minus sign.
  qty += 0.0;  // a negated 0 reads as 0
  return qty >= 0 ? QStringLiteral("+") + qs(quantityText(qty))
                  : QStringLiteral("\u2212") + qs(quantityText(-qty));
}

}  // namespace vk::ui
