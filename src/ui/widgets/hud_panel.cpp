/*
 * Paints a glowing panel behind a card's children, inset on every side by the glow margin, with
 * contents margins adding the padding on top of that room. The setters store the strength or tint
 * and repaint, and linedUp gives a plain row the same side inset.
 */
#include "ui/widgets/hud_panel.h"

#include <QPainter>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"

namespace vk::ui {

HudPanel::HudPanel(QWidget* parent, double strength, std::optional<QColor> tint)
    : QWidget(parent), strength_(strength), tint_(tint) {
  setPadding(metrics().pagePadding - 4);
}

void HudPanel::setTint(std::optional<QColor> tint) {
  tint_ = tint;
  update();
}

void HudPanel::setStrength(double strength) {
  strength_ = strength;
  update();
}

void HudPanel::setPadding(int padding) {
  const int room = metrics().glowMargin + padding;
  setContentsMargins(room, room, room, room);
}

QRectF HudPanel::panelRect() const {
  const int room = metrics().glowMargin;
  return QRectF(rect()).adjusted(room, room, -room, -room);
}

void HudPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPanel(painter, panelRect(), hudPanel(strength_, tint_));
}

QWidget* linedUp(QWidget* row) {
  const int room = metrics().glowMargin;
  // Only left and right are inset, so the row's height is untouched.
  row->setContentsMargins(room, 0, room, 0);
  return row;
}

}  // namespace vk::ui
