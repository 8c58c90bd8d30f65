/*
 * Paints a checkable pill button whose fill, border and text colour follow its state: checked,
 * hovered or pressed, and focused from the keyboard. The focus handlers record whether the focus
 * came from the keyboard, so a mouse click never draws the thicker Secondary focus border. The
 * size is the text's width plus padding on both sides, at the theme's chip height.
 */
#include "ui/widgets/chip.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kPaddingX = 16;
}

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCheckable(true);
  // Hover makes the widget repaint when the mouse enters or leaves, which the lit state in
  // paintEvent depends on.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(ui::font(TextStyle::Caption));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Chip::sizeHint() const {
  // Text 40 pixels wide gives a chip 72 pixels wide.
  return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * kPaddingX, metrics().chipHeight};
}

QSize Chip::minimumSizeHint() const {
  return sizeHint();
}

void Chip::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void Chip::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
  // Clamped to half the pill's height, so the ends never round further than a full semicircle.
  const double radius = std::min<double>(metrics().radiusChip, pill.height() / 2);
  const bool lit = underMouse() || isDown();
  QColor fill = color(ColorRole::Field);
  QColor border = lit ? color(ColorRole::Accent, 0.6) : color(ColorRole::Outline);
  QColor ink = color(ColorRole::Muted);
  if (isChecked()) {
    // The checked fill is the accent at 18% laid over Field, which keeps the fill opaque.
    fill = over(color(ColorRole::Field), color(ColorRole::Accent), 0.18);
    border = color(ColorRole::Accent, 0.85);
    ink = color(ColorRole::Accent);
  } else if (lit) {
    ink = color(ColorRole::Text);
  }
  // Keyboard focus overrides every other border colour, whatever the checked or hover state.
  if (keyboardFocus_) border = color(ColorRole::Secondary);
  painter.setBrush(fill);
  painter.setPen(QPen(border, keyboardFocus_ ? 2 : 1));
  painter.drawRoundedRect(pill, radius, radius);
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(pill, Qt::AlignCenter, text());
}

}  // namespace vk::ui
