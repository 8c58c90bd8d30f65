/*
 * Paints a checkable pill button by hand. While checked it has an accent glow, fill and rim, and a
 * tick before the label; while unchecked it shows an empty ring instead of the tick. A second
 * inner ring appears when the focus came from the keyboard, and the focus events keep that flag.
 * sizeHint measures the label in bold, so the chip keeps its width when checking switches the
 * weight from medium to bold.
 */
#include "ui/widgets/filter_chip.h"

#include <QFocusEvent>
#include <QPainter>

#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kHeight = 38;
constexpr int kPadX = 16;
constexpr int kCheckSize = 16;
constexpr int kCheckGap = 6;
}  // namespace

FilterChip::FilterChip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setAccessibleName(text);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setFont(ui::font(TextStyle::Body));
  // Fixed both ways. Because minimumSizeHint equals sizeHint, the chip neither stretches nor
  // shrinks.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FilterChip::sizeHint() const {
  QFont bold = font();
  bold.setWeight(QFont::Bold);
  const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
  // For a 60-pixel bold label: 2×16 + 16 + 6 + 60 = 114 wide and 38 tall.
  return {2 * kPadX + kCheckSize + kCheckGap + textWidth, kHeight};
}

QSize FilterChip::minimumSizeHint() const {
  return sizeHint();
}

void FilterChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const bool on = isChecked();
  // Inset by a pixel so the 1-pixel rim is not clipped at the widget edge; a radius of half the
  // height makes the ends fully round.
  const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = pill.height() / 2;
  if (on) paintGlow(painter, pill, radius, neonGlow(color(ColorRole::Accent), 0.3));
  painter.setBrush(on ? color(ColorRole::Accent, 0.16) : color(ColorRole::Field));
  // Checked beats hover, and hover beats the plain outline.
  const QColor rim = on             ? color(ColorRole::Accent, 0.8)
                     : underMouse() ? color(ColorRole::Accent, 0.5)
                                    : color(ColorRole::Outline);
  painter.setPen(QPen(rim, 1));
  painter.drawRoundedRect(pill, radius, radius);
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary), 2));
    painter.setBrush(Qt::NoBrush);
    // Drawn one pixel further in, with a radius one smaller, so the ring sits inside the rim.
    painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
  // A tick while on, an empty ring while off, so the state shows without colour too.
  const QColor ink = on ? color(ColorRole::Accent) : color(ColorRole::Text);
  const QRectF mark(kPadX, (height() - kCheckSize) / 2.0, kCheckSize, kCheckSize);
  if (on) {
    painter.save();
    painter.translate(mark.topLeft());
    paintIcon(painter, Icon::Check, ink, kCheckSize);
    painter.restore();
  } else {
    painter.setPen(QPen(color(ColorRole::Muted), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark.adjusted(2, 2, -2, -2));
  }
  QFont label = font();
  label.setWeight(on ? QFont::Bold : QFont::Medium);
  painter.setFont(label);
  painter.setPen(ink);
  painter.drawText(
      QRectF(mark.right() + kCheckGap, 0, width() - mark.right() - kCheckGap, height()),
      Qt::AlignLeft | Qt::AlignVCenter, text());
}

void FilterChip::focusInEvent(QFocusEvent* event) {
  // Only tab, backtab and shortcut focus turn the ring on; a click or window activation leaves it
  // off.
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void FilterChip::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

}  // namespace vk::ui
