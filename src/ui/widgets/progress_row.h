// A bar 8 points high on the field colour, filled from the left to a fraction in a glowing
// gradient of the colour.
#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace vk::ui {

// The fraction the bar shows: clamped to 0 … 1, and 0 when it is not a number.
double shownFraction(double fraction);

// The bar into a track 8 points high (list delegates paint it; leave 4 around it for the glow).
void paintProgress(QPainter& painter, const QRectF& track, double fraction, const QColor& colour);
inline constexpr int kProgressBarHeight = 8;

class ProgressRow : public QWidget {
 public:
  ProgressRow(double fraction, const QColor& colour, QWidget* parent = nullptr);
  void setFraction(double fraction);
  double fraction() const { return fraction_; }
  void setColour(const QColor& colour);
  const QColor& colour() const { return colour_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
  QColor colour_;
};

}  // namespace vk::ui
