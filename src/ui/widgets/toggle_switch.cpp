/*
 * Draws and drives a checkable on/off switch whose 46×26 track sits centred in the widget.
 * QAbstractButton does the toggling on click or Space. paintEvent reads isChecked() afresh each
 * time, and the focus handlers record whether focus came from the keyboard, so the focus ring
 * appears only then.
 */
#include "ui/widgets/toggle_switch.h"

#include <QFocusEvent>
#include <QPainter>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kWidth = 46;
constexpr int kHeight = 26;
constexpr double kKnobInset = 3;
}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The fixed size policy keeps the widget at its size hint, so the track never stretches.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
  // Two pixels on each side make room for the focus ring, which is drawn 2 px outside the track,
  // giving 50×30.
  return {kWidth + 4, kHeight + 4};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
  // The whole widget counts as a hit, including the margin around the track.
  return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The track is centred: in a 50×30 widget its top-left corner is at (2, 2).
  const QRectF track((width() - kWidth) / 2.0, (height() - kHeight) / 2.0, kWidth, kHeight);
  const double radius = kHeight / 2.0;
  const bool on = isChecked();
  if (on) paintGlow(painter, track, radius, neonGlow(color(ColorRole::Accent), 0.4));
  painter.setPen(QPen(on ? color(ColorRole::Accent, 0.9) : color(ColorRole::Outline), 1));
  painter.setBrush(on ? color(ColorRole::Accent, 0.3) : color(ColorRole::Field));
  painter.drawRoundedRect(track, radius, radius);
  // Knob diameter is 26 − 2×3 = 20. When on, the knob sits 3 px in from the right end; when off, 3
  // px in from the left.
  const double knob = kHeight - 2 * kKnobInset;
  const double x = on ? track.right() - kKnobInset - knob : track.left() + kKnobInset;
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? color(ColorRole::Accent) : color(ColorRole::Muted));
  painter.drawEllipse(QRectF(x, track.top() + kKnobInset, knob, knob));
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
  }
}

void ToggleSwitch::focusInEvent(QFocusEvent* event) {
  // The flag follows the reason passed to isKeyboardReason, so a mouse click that gives focus
  // draws no ring.
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void ToggleSwitch::focusOutEvent(QFocusEvent* event) {
  // Any loss of focus clears the ring.
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

}  // namespace vk::ui
