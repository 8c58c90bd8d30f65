/*
 * Offers the fixed GST rates in a combo box, with each rate stored as item data. setRate selects a
 * matching item, or else inserts the unmatched rate in size order and records it in extraIndex_,
 * so that the next setRate removes it first.
 */
#include "ui/widgets/gst_rate_box.h"

#include <array>
#include <cmath>

#include "core/base/json.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
constexpr std::array<double, 8> kRates{0, 0.25, 3, 5, 12, 18, 28, 40};

QString choiceText(double rate) {
  return rateText(rate) + QStringLiteral("%");
}
}  // namespace

std::span<const double> gstRateChoices() {
  return kRates;
}

QString rateText(double rate) {
  std::string text = formatDouble(rate + 0.0);  // + 0.0: no "-0"
  // A trailing ".0" is cut, so 18 formatted as "18.0" shows as 18, while 0.25 and 7.5 keep their
  // fractions.
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return qs(text);
}

GstRateBox::GstRateBox(QWidget* parent) : QComboBox(parent) {
  for (double rate : kRates) addItem(choiceText(rate), rate);
  setCurrentIndex(0);
}

void GstRateBox::setRate(double rate) {
  if (!std::isfinite(rate)) rate = 0;
  if (extraIndex_ >= 0) {
    removeItem(extraIndex_);
    extraIndex_ = -1;
  }
  int place = 0;
  for (; place < count(); ++place) {
    const double offered = itemData(place).toDouble();
    if (offered == rate) {
      setCurrentIndex(place);
      return;
    }
    // The list is ascending, so the first larger rate marks the insertion place. For example, 7.5
    // breaks at 12 and is inserted at index 4, after 0, 0.25, 3 and 5.
    if (offered > rate) break;
  }
  insertItem(place, choiceText(rate), rate);
  extraIndex_ = place;
  setCurrentIndex(place);
}

double GstRateBox::rate() const {
  return currentData().toDouble();
}

}  // namespace vk::ui
