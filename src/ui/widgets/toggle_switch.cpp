#include "ui/widgets/toggle_switch.h"

#include <QFocusEvent>
#include <QPainter>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kTrackWidth = 42;
constexpr int kTrackHeight = 24;
constexpr int kKnobInset = 3;
constexpr int kRoom = 3;  // around the track, for the focus ring
}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
  return {kTrackWidth + 2 * kRoom, kTrackHeight + 2 * kRoom};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void ToggleSwitch::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void ToggleSwitch::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track(kRoom, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
  const double radius = kTrackHeight / 2.0;
  const bool on = isChecked();
  const double enabled = isEnabled() ? 1.0 : 0.45;
  painter.setPen(QPen(on ? color(ColorRole::Accent, 0.9 * enabled) : color(ColorRole::Outline), 1));
  painter.setBrush(on ? color(ColorRole::Accent, 0.3 * enabled) : color(ColorRole::Field));
  painter.drawRoundedRect(track, radius, radius);
  const double knob = kTrackHeight - 2 * kKnobInset;
  const double left = on ? track.right() - kKnobInset - knob : track.left() + kKnobInset;
  const QRectF knobRect(left, track.top() + kKnobInset, knob, knob);
  if (on && isEnabled())
    paintGlow(painter, knobRect, knob / 2, neonGlow(color(ColorRole::Accent), 0.5));
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? color(ColorRole::Accent, enabled) : color(ColorRole::Muted, enabled));
  painter.drawEllipse(knobRect);
  if (keyboardFocus_) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(ColorRole::Secondary), 2));
    painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
  }
}

}  // namespace vk::ui
