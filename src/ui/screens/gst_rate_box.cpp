#include "ui/screens/gst_rate_box.h"

#include <array>

#include "ui/screens/bill_draft.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
constexpr std::array<double, 8> kUsualRates{0, 0.25, 3, 5, 12, 18, 28, 40};
}  // namespace

std::span<const double> usualGstRates() {
  return kUsualRates;
}

QString gstRateLabel(double rate) {
  return qs(numberText(rate)) + QLatin1Char('%');
}

GstRateBox::GstRateBox(QWidget* parent) : QComboBox(parent) {
  for (double rate : kUsualRates) addItem(gstRateLabel(rate), rate);
}

void GstRateBox::setRate(double rate) {
  int index = findData(rate);
  if (index < 0) {
    // Kept in order among the usual rates, so the list still reads from low to high.
    index = 0;
    while (index < count() && itemData(index).toDouble() < rate) ++index;
    insertItem(index, gstRateLabel(rate), rate);
  }
  setCurrentIndex(index);
}

double GstRateBox::rate() const {
  return currentData().toDouble();
}

}  // namespace vk::ui
