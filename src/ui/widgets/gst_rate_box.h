// The "GST %" choice of the item form and of a bill's line: 0, 0.25, 3, 5, 12, 18, 28 and 40 %.
// A rate that is not among them (7.5 % on some housing, a rate typed on another device) shows as
// it is and stays chosen until the user picks another, so opening and saving never changes it.
#pragma once

#include <QComboBox>
#include <span>

namespace vk::ui {

// The rates offered, lowest first.
std::span<const double> gstRateChoices();

// A rate as the screens show it: 18, 0.25, 7.5 (whole numbers without ".0").
QString rateText(double rate);

class GstRateBox : public QComboBox {
 public:
  explicit GstRateBox(QWidget* parent = nullptr);
  // Chooses the rate; one that is not offered joins the list in its place by size.
  void setRate(double rate);
  double rate() const;

 private:
  int extraIndex_ = -1;  // the rate added by setRate, if any
};

}  // namespace vk::ui
