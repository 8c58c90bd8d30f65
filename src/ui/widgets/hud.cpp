/*
 * Paints the HUD look with plain QPainter calls. The window background is a faintly accent-tinted
 * vertical gradient with two radial glows and a faint grid. The neon glow is two stacked soft
 * shadows, and a panel draws that glow and then a tinted diagonal gradient with a translucent
 * tinted border. HudPanel reserves glowMargin on each side, so the glow painted outside panelRect
 * stays within the widget.
 */
#include "ui/widgets/hud.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {

// Paints a blurred shadow as a stack of growing, faint rounded rectangles whose alphas add up
// to the shadow's opacity at its core: close enough to a Gaussian blur at a fraction of its cost.
void paintSoftShadow(QPainter& painter, const QRectF& rect, double radius, QColor colour,
                     double blur, double spread) {
  constexpr int kLayers = 8;
  const double opacity = colour.alphaF();
  if (opacity <= 0 || blur <= 0) return;
  // For example, an opacity of 0.28 gives each layer 1 − 0.72^(1/8) ≈ 0.040, and eight such layers
  // compound to 1 − 0.96^8 ≈ 0.28.
  const double layerOpacity = 1.0 - std::pow(1.0 - opacity, 1.0 / kLayers);
  colour.setAlphaF(float(layerOpacity));
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // The reach is capped at glowMargin, the room that HudPanel leaves around its panel.
  const double reach = std::min(blur / 2.0, double(metrics().glowMargin));
  for (int i = 0; i < kLayers; ++i) {
    const double grow = spread + reach * (i + 1) / kLayers;
    const QRectF layer = rect.adjusted(-grow, -grow, grow, grow);
    // A negative spread shrinks the first layers, but the corner radius never drops below the
    // rect's own.
    painter.drawRoundedRect(layer, radius + std::max(grow, 0.0), radius + std::max(grow, 0.0));
  }
}

}  // namespace

void paintHudBackground(QPainter& painter, const QRectF& area) {
  painter.save();
  const QColor window = color(ColorRole::Window);
  QLinearGradient vertical(area.topLeft(), area.bottomLeft());
  vertical.setColorAt(0, window);
  QColor bottom = window;
  const QColor accent = color(ColorRole::Accent);
  // The accent at 5 % laid over the window colour.
  bottom.setRgbF(window.redF() * 0.95f + accent.redF() * 0.05f,
                 window.greenF() * 0.95f + accent.greenF() * 0.05f,
                 window.blueF() * 0.95f + accent.blueF() * 0.05f);
  vertical.setColorAt(1, bottom);
  painter.fillRect(area, vertical);

  const double radius = 0.55 * std::max(area.width(), area.height());
  auto glow = [&](QPointF centre, double r, QColor colour, double opacity) {
    QRadialGradient gradient(centre, r);
    colour.setAlphaF(float(opacity));
    gradient.setColorAt(0, colour);
    colour.setAlphaF(0);
    gradient.setColorAt(1, colour);
    painter.fillRect(area, gradient);
  };
  // An accent glow near the top left at 16 %, and a secondary-colour glow near the bottom right at
  // 12 % with a smaller radius.
  glow(QPointF(area.left() + 0.08 * area.width(), area.top() + 0.02 * area.height()), radius,
       accent, 0.16);
  glow(QPointF(area.left() + 0.95 * area.width(), area.top() + 0.92 * area.height()), 0.9 * radius,
       color(ColorRole::Secondary), 0.12);

  QColor line(Qt::white);
  line.setAlphaF(0.035f);
  painter.setPen(QPen(line, 1));
  const int step = metrics().gridStep;
  // Lines sit on half pixels, so the 1-pixel pen covers a single pixel column instead of blurring
  // across two.
  for (double x = area.left(); x <= area.right(); x += step)
    painter.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom()));
  for (double y = area.top(); y <= area.bottom(); y += step)
    painter.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
  painter.restore();
}

void paintNeonGlow(QPainter& painter, const QRectF& rect, double radius, const QColor& colour,
                   double strength) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor near = colour;
  // Strength scales alphas and blurs together: strength 1 gives alpha 0.28 with blur 18 and alpha
  // 0.12 with blur 36. Clamping keeps the alpha valid above strength 3.57.
  near.setAlphaF(float(std::clamp(0.28 * strength, 0.0, 1.0)));
  paintSoftShadow(painter, rect, radius, near, 18 * strength, -2);
  QColor far = colour;
  far.setAlphaF(float(std::clamp(0.12 * strength, 0.0, 1.0)));
  paintSoftShadow(painter, rect, radius, far, 36 * strength, -4);
  painter.restore();
}

void paintHudPanel(QPainter& painter, const QRectF& rect, double strength, const QColor& tint,
                   double radius) {
  // The glow is painted first, so the panel face covers its inner part.
  paintNeonGlow(painter, rect, radius, tint, strength);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor surface = color(ColorRole::Surface);
  QColor start;
  // The top left is the surface with 10 % of the tint mixed in, at full alpha, fading to a 92
  // %-opaque surface at the bottom right.
  start.setRgbF(surface.redF() * 0.9f + tint.redF() * 0.1f,
                surface.greenF() * 0.9f + tint.greenF() * 0.1f,
                surface.blueF() * 0.9f + tint.blueF() * 0.1f);
  QColor end = surface;
  end.setAlphaF(0.92f);
  QLinearGradient diagonal(rect.topLeft(), rect.bottomRight());
  diagonal.setColorAt(0, start);
  diagonal.setColorAt(1, end);
  QColor border = tint;
  border.setAlphaF(0.38f);
  painter.setPen(QPen(border, 1));
  painter.setBrush(diagonal);
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

void addTextGlow(QWidget* widget, const QColor& colour) {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  QColor glow = colour;
  glow.setAlphaF(0.55f);
  effect->setColor(glow);
  effect->setBlurRadius(12);
  effect->setOffset(0, 0);
  widget->setGraphicsEffect(effect);
}

HudPanel::HudPanel(QWidget* parent, double strength) : QWidget(parent), strength_(strength) {
  const int room = metrics().glowMargin;
  const int padding = metrics().pagePadding - 4;
  // The contents sit inside the glow room plus the padding, so child widgets stay clear of the
  // glow.
  setContentsMargins(room + padding, room + padding, room + padding, room + padding);
}

void HudPanel::setTint(std::optional<QColor> tint) {
  tint_ = tint;
  update();
}

void HudPanel::setStrength(double strength) {
  strength_ = strength;
  update();
}

QRectF HudPanel::panelRect() const {
  const int room = metrics().glowMargin;
  return QRectF(rect()).adjusted(room, room, -room, -room);
}

void HudPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintHudPanel(painter, panelRect(), strength_, tint_.value_or(color(ColorRole::Accent)),
                metrics().radiusCard);
}

}  // namespace vk::ui
