/*
 * Draws a busy indicator: an Outline-coloured ring with a 100-degree accent arc that turns
 * clockwise around it. A looping QVariantAnimation from 0 to 360 degrees asks for a repaint on
 * every step, and paintEvent reads its current value to place the arc; the animation runs only
 * while the widget is shown.
 */
#include "ui/widgets/busy_ring.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kTurnMs = 900;
constexpr int kDiameter = 44;
constexpr double kStroke = 4;
}  // namespace

BusyRing::BusyRing(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
  spin_->setStartValue(0.0);
  spin_->setEndValue(360.0);
  spin_->setDuration(kTurnMs);
  // A loop count of -1 repeats forever, one full turn every kTurnMs.
  spin_->setLoopCount(-1);
  connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  setFixedSize(sizeHint());
}

QSize BusyRing::sizeHint() const {
  return {kDiameter, kDiameter};
}

// Starting on show and stopping on hide means a hidden ring triggers no repaints.
void BusyRing::showEvent(QShowEvent*) {
  spin_->start();
}
void BusyRing::hideEvent(QHideEvent*) {
  spin_->stop();
}

void BusyRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by the stroke width so the thick pen is not clipped at the widget's edge.
  const QRectF ring = QRectF(rect()).adjusted(kStroke, kStroke, -kStroke, -kStroke);
  painter.setPen(QPen(color(ColorRole::Outline), kStroke));
  painter.drawEllipse(ring);
  painter.setPen(QPen(color(ColorRole::Accent), kStroke, Qt::SolidLine, Qt::RoundCap));
  // Qt counts angles in sixteenths of a degree, counter-clockwise; the arc turns clockwise.
  const int start = int(-spin_->currentValue().toDouble() * 16);
  painter.drawArc(ring, start, 100 * 16);
}

}  // namespace vk::ui
