// The "GST %" choice of the line sheet and the item form: 0, 0.25, 3, 5, 12, 18, 28 and 40 (the
// rate for luxury and sin goods since 22 September 2025), shown as "18%". A stored rate outside
// the list is added to the choice as it is and chosen, so opening and saving a line or an item
// never changes its rate.
#pragma once

#include <QComboBox>
#include <span>

namespace vk::ui {

std::span<const double> usualGstRates();
// "18%" for a whole rate, else its shortest form ("0.25%").
QString gstRateLabel(double rate);

class GstRateBox : public QComboBox {
 public:
  explicit GstRateBox(QWidget* parent = nullptr);
  void setRate(double rate);
  double rate() const;
};

}  // namespace vk::ui
