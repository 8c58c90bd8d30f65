/*
 * A horizontal progress bar. ProgressRow holds a clamped fraction and a colour and fixes its
 * height to the bar plus glow room above and below. It paints through paintProgress, which list
 * delegates can call directly on their own track.
 */
#include "ui/widgets/progress_row.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kBarHeight = kProgressBarHeight;
constexpr int kGlowRoom = 4;
}  // namespace

double shownFraction(double fraction) {
  // NaN would pass through std::clamp unchanged, so it is mapped to an empty bar first.
  if (std::isnan(fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0);
}

ProgressRow::ProgressRow(double fraction, const QColor& colour, QWidget* parent)
    : QWidget(parent), colour_(colour) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kBarHeight + 2 * kGlowRoom);
  setFraction(fraction);
}

void ProgressRow::setFraction(double fraction) {
  fraction_ = shownFraction(fraction);
  // Example: 0.456 becomes "46 %" for screen readers.
  setAccessibleName(QStringLiteral("%1 %").arg(std::lround(fraction_ * 100)));
  update();
}

void ProgressRow::setColour(const QColor& colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

QSize ProgressRow::sizeHint() const {
  return {160, kBarHeight + 2 * kGlowRoom};
}

void ProgressRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintProgress(painter, QRectF(rect()).adjusted(kGlowRoom, kGlowRoom, -kGlowRoom, -kGlowRoom),
                fraction_, colour_);
}

void paintProgress(QPainter& painter, const QRectF& track, double fraction, const QColor& colour) {
  // Clamped again because delegates call this directly, without ProgressRow.
  fraction = shownFraction(fraction);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = track.height() / 2.0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(color(ColorRole::Field));
  painter.drawRoundedRect(track, radius, radius);
  if (fraction > 0) {
    QRectF fill = track;
    // The fill is never narrower than the track is high, so a tiny fraction still shows a round
    // cap; 1 % of a 200-wide track is 2, yet it draws 8 wide.
    fill.setWidth(std::max(track.width() * fraction, track.height()));
    paintGlow(painter, fill, radius, neonGlow(colour, 0.5));
    QColor start = colour;
    start.setAlphaF(0.65f);
    QLinearGradient across(fill.topLeft(), fill.topRight());
    across.setColorAt(0, start);
    across.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(across);
    painter.drawRoundedRect(fill, radius, radius);
  }
  painter.restore();
}

}  // namespace vk::ui
