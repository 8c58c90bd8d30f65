/*
 * A button whose face is a horizontal row of child widgets. Each child becomes transparent to the
 * mouse once polished, so every press and hover lands on the button, and the whole rectangle
 * counts as a hit. A frame is painted only while the row is hovered, pressed or keyboard-focused.
 */
#include "ui/widgets/row_button.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {

RowButton::RowButton(QWidget* parent) : QAbstractButton(parent), row_(new QHBoxLayout(this)) {
  // WA_Hover makes the widget repaint when the mouse enters or leaves, which underMouse() in
  // paintEvent relies on.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  row_->setContentsMargins(10, 6, 10, 6);
  row_->setSpacing(metrics().smallGap + 2);
}

QSize RowButton::sizeHint() const {
  return row_->sizeHint();
}
QSize RowButton::minimumSizeHint() const {
  return row_->minimumSize();
}

bool RowButton::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void RowButton::childEvent(QChildEvent* event) {
  // Children are handled when they are polished rather than when they are added, so widgets placed
  // into the row later are covered too.
  if (event->type() == QEvent::ChildPolished && event->child()->isWidgetType())
    static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
  QAbstractButton::childEvent(event);
}

void RowButton::focusInEvent(QFocusEvent* event) {
  // The focus outline is kept only for focus gained by a reason isKeyboardReason accepts, so a
  // mouse click does not leave a ring.
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void RowButton::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

void RowButton::paintEvent(QPaintEvent*) {
  const bool lit = underMouse() || isDown();
  // When idle and not keyboard-focused, nothing is painted and the row looks like plain content.
  if (!lit && !keyboardFocus_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(
      QPen(keyboardFocus_ ? color(ColorRole::Accent, 0.7) : color(ColorRole::Outline), 1));
  painter.setBrush(lit ? color(ColorRole::Field) : QColor(Qt::transparent));
  const double radius = metrics().radiusButton;
  // The half-pixel inset keeps the 1-pixel pen inside the widget so no edge is clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace vk::ui
