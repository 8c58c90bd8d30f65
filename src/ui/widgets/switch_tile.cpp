/*
 * Builds a switch-style toggle. paintSwitch draws a pill-shaped track with a round knob, placed at
 * the right end when on and at the left when off. It saves and restores the painter, so it can be
 * called from any paint routine. SwitchTile is a checkable button showing a heading and a
 * word-wrapped description. Its labels ignore the mouse, so a click anywhere on the tile toggles
 * it. The tile's layout reserves room on the right for the switch, and paintEvent draws the switch
 * there from isChecked. Size hints and height-for-width come from the layout, so the tile grows
 * with wrapped text. Toggling triggers a repaint, and keyboard focus draws a thicker outline.
 */
#include "ui/widgets/switch_tile.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {
namespace {
constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 24;
constexpr int kKnobInset = 3;
}  // namespace

void paintSwitch(QPainter& painter, const QRectF& rect, bool on) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // A radius of half the height gives fully round ends.
  const double r = rect.height() / 2;
  painter.setPen(QPen(on ? color(ColorRole::Accent) : color(ColorRole::Outline), 1));
  painter.setBrush(on ? color(ColorRole::Accent, 0.35) : color(ColorRole::Field));
  painter.drawRoundedRect(rect, r, r);
  // For the 24-pixel track, the knob is 24 − 6 = 18 pixels wide, with 3 pixels of inset on every
  // side.
  const double knob = rect.height() - 2 * kKnobInset;
  // When on, the knob's left edge is right − 3 − knob, so it rests 3 pixels from the right end.
  const double x = on ? rect.right() - kKnobInset - knob : rect.left() + kKnobInset;
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? color(ColorRole::Accent) : color(ColorRole::Muted));
  painter.drawEllipse(QRectF(x, rect.top() + kKnobInset, knob, knob));
  painter.restore();
}

SwitchTile::SwitchTile(const QString& title, const QString& text, QWidget* parent)
    : QAbstractButton(parent),
      title_(styledLabel(title, TextStyle::Heading, this)),
      text_(styledLabel(text, TextStyle::Muted, this)) {
  setCheckable(true);
  // The title also becomes the button's own text, which the abstract button does not paint.
  setText(title);
  setAccessibleName(title);
  setAccessibleDescription(text);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  text_->setWordWrap(true);
  // Both labels let the mouse through, so hover and clicks reach the tile and hitButton accepts
  // the whole rectangle.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(title_);
  texts->addWidget(text_);
  auto* row = new QHBoxLayout(this);
  // The right margin of 12 + 44 + 12 = 68 pixels keeps the texts clear of the track, which
  // paintEvent draws at width − 56.
  row->setContentsMargins(12, 8, 12 + kTrackWidth + 12, 8);
  row->addLayout(texts, 1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // A repaint is requested on each toggle, so the knob moves even without a hover change.
  connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

QSize SwitchTile::sizeHint() const {
  return layout()->sizeHint();
}

QSize SwitchTile::minimumSizeHint() const {
  return layout()->minimumSize();
}

// The height is taken from the layout because the word-wrapped description needs more height at
// narrower widths.
int SwitchTile::heightForWidth(int width) const {
  return layout()->heightForWidth(width);
}

bool SwitchTile::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void SwitchTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = metrics().radiusButton;
  painter.setPen(QPen(keyboardFocus_ ? color(ColorRole::Secondary) : color(ColorRole::Outline),
                      keyboardFocus_ ? 2 : 1));
  painter.setBrush(underMouse() ? color(ColorRole::Field) : Qt::transparent);
  painter.drawRoundedRect(box, radius, radius);
  const QRectF track(width() - 12 - kTrackWidth, (height() - kTrackHeight) / 2.0, kTrackWidth,
                     kTrackHeight);
  paintSwitch(painter, track, isChecked());
}

void SwitchTile::focusInEvent(QFocusEvent* event) {
  // As in RowButton, only focus gained by a reason isKeyboardReason accepts shows the focus
  // border.
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void SwitchTile::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

}  // namespace vk::ui
