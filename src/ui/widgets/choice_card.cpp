/*
 * Builds a checkable card button from two labels, a Heading title over word-wrapped Muted text,
 * and paints its panel, with an inward accent glow while checked and a dashed ring under keyboard
 * focus. The labels ignore the mouse and hitButton counts the whole rectangle, so a press anywhere
 * on the card toggles it. Each toggle sets an "accent" property on the title and repolishes it, so
 * the style sheet recolours the title to match the card.
 */
#include "ui/widgets/choice_card.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/focus.h"

namespace vk::ui {

ChoiceCard::ChoiceCard(const QString& title, const QString& text, QWidget* parent)
    : QAbstractButton(parent), title_(new QLabel(title, this)), text_(new QLabel(text, this)) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The button's own text is the title, though the labels do the drawing.
  setText(title);
  setTextStyle(title_, TextStyle::Heading);
  setTextStyle(text_, TextStyle::Muted);
  text_->setWordWrap(true);
  // The labels only show text; presses go to the card.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->setSpacing(4);
  layout->addWidget(title_);
  layout->addWidget(text_);
  // The stretch keeps the labels at the top when the card is taller than they need.
  layout->addStretch();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  connect(this, &QAbstractButton::toggled, this, [this](bool on) { showChosen(on); });
}

QSize ChoiceCard::sizeHint() const {
  // The card has no content of its own, so its size comes from the layout of the two labels.
  return layout()->sizeHint();
}
QSize ChoiceCard::minimumSizeHint() const {
  return layout()->minimumSize();
}

bool ChoiceCard::hitButton(const QPoint& pos) const {
  // Any point inside the card counts, not only the area of the labels.
  return rect().contains(pos);
}

void ChoiceCard::showChosen(bool chosen) {
  // The style sheet picks the title's colour by this property; without the repolish a changed
  // property would not restyle the label.
  title_->setProperty("accent", chosen);
  repolish(title_);
  update();
}

void ChoiceCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = metrics().radiusCard;
  const bool chosen = isChecked();
  paintPanel(painter, panel, hudPanel(0, color(chosen ? ColorRole::Accent : ColorRole::Outline)));
  painter.setBrush(Qt::NoBrush);
  if (chosen) {
    // The glow falls inwards, so the card lines up with the fields around it.
    constexpr int kGlowSteps = 7;
    for (int i = kGlowSteps; i > 0; --i) {
      // Alpha rises from 0.22/7 at the innermost line (i = 7) to 0.22 beside the border (i = 1),
      // so the glow fades towards the middle.
      painter.setPen(QPen(color(ColorRole::Accent, 0.22 * (kGlowSteps - i + 1) / kGlowSteps), 1));
      painter.drawRoundedRect(panel.adjusted(i, i, -i, -i), radius - i, radius - i);
    }
    painter.setPen(QPen(color(ColorRole::Accent, 0.9), 1.5));
    // A crisper accent border drawn over the glow lines.
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
  if (keyboardFocus_) {
    painter.setPen(QPen(color(ColorRole::Secondary, 0.7), 1, Qt::DashLine));
    // The dashed focus ring sits 4 pixels inside the panel, clear of the glow's brightest lines.
    painter.drawRoundedRect(panel.adjusted(4, 4, -4, -4), radius - 4, radius - 4);
  }
}

void ChoiceCard::focusInEvent(QFocusEvent* event) {
  // The dashed ring shows only when the focus came from the keyboard, not from a click.
  keyboardFocus_ = isKeyboardReason(event->reason());
  QAbstractButton::focusInEvent(event);
}

void ChoiceCard::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

}  // namespace vk::ui
