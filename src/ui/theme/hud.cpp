/*
 * Turns the theme's colours and metrics into glow effects. neonGlow, glowText and hudPanel build
 * plain value descriptions, and paintGlow, paintPanel, paintGlowText and setGlowText draw them
 * with a painter or apply them to a label. Shadows are imitated by stacking faint rounded
 * rectangles instead of blurring. Text glow is either a Qt drop-shadow effect on a label or a few
 * faint offset copies of the text. paintHudBackground draws the window backdrop, and HudBackground
 * keeps it in a pixmap rebuilt only when the widget's pixel size changes.
 */
#include "ui/theme/hud.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {

// Replaces the colour's alpha with the clamped opacity rather than scaling it: a colour at alpha
// 0.5 given 0.28 ends at 0.28, and 1.12 ends at 1.
QColor withOpacity(QColor colour, double opacity) {
  colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
  return colour;
}

// A blurred shadow as a stack of growing, faint rounded rectangles whose alphas add up to the
// shadow's opacity at its core: close to a Gaussian blur at a fraction of its cost. The reach is
// capped by the room widgets leave around a panel.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, const Shadow& shadow) {
  constexpr int kLayers = 8;
  const double opacity = shadow.colour.alphaF();
  if (opacity <= 0 || shadow.blur <= 0) return;
  // Picks a per-layer alpha so that all eight layers stacked give the shadow's opacity: 1 − (1 −
  // a)^8 = opacity. For opacity 0.28, a is about 0.04. The core, covered by every layer, reaches
  // 0.28, and the outer ring, covered only by the largest layer, stays near 0.04.
  const double layerOpacity = 1.0 - std::pow(1.0 - opacity, 1.0 / kLayers);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(shadow.colour, layerOpacity));
  // Half the blur, capped by glowMargin: a blur of 18 reaches 9 unless glowMargin is smaller.
  const double reach = std::min(shadow.blur / 2.0, double(metrics().glowMargin));
  for (int i = 0; i < kLayers; ++i) {
    // Layers grow evenly from spread + reach/8 to spread + reach. With spread −2 and reach 9, the
    // first layer grows by −0.875, which keeps it inside the shape, and the last grows by 7.
    const double grow = shadow.spread + reach * (i + 1) / kLayers;
    // Corner radius grows with the layer but never shrinks below the shape's own radius when grow
    // is negative.
    const double r = radius + std::max(grow, 0.0);
    painter.drawRoundedRect(rect.adjusted(-grow, -grow, grow, grow), r, r);
  }
}

}  // namespace

// strength scales both opacity and blur. Opacities pass through withOpacity, so a strength of 4
// gives the first shadow 1, not 1.12.
Glow neonGlow(const QColor& colour, double strength) {
  return {Shadow{withOpacity(colour, 0.28 * strength), 18 * strength, -2},
          Shadow{withOpacity(colour, 0.12 * strength), 36 * strength, -4}};
}

TextLook glowText(const QColor& colour, double size) {
  QFont f = themeFont(size, QFont::ExtraBold);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
  return {f, colour, Shadow{withOpacity(colour, 0.55), 12, 0}};
}

// Applies glowText's look to a real label: the colour goes through the palette and the style
// sheet, and the glow through a drop-shadow effect.
void setGlowText(QLabel* label, const QColor& colour, double size) {
  const TextLook look = glowText(colour, size);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, look.colour);
  label->setPalette(palette);
  // The application's style sheet sets every label's colour; this label's own wins. The font
  // comes after it: a style sheet set on a label already shown takes the font back.
  label->setStyleSheet(QStringLiteral("color: %1;").arg(look.colour.name()));
  label->setFont(look.font);
  // The label is the effect's parent, and setGlowText replaces any effect the label had. Zero
  // offset makes the shadow a glow on every side.
  auto* effect = new QGraphicsDropShadowEffect(label);
  effect->setColor(look.shadow.colour);
  effect->setBlurRadius(look.shadow.blur);
  effect->setOffset(0, 0);
  label->setGraphicsEffect(effect);
}

// Draws the halo at a fifth of the shadow's alpha, five times: shifted left, right, up and down by
// blur/8 (1.5 for a blur of 12), and once in place. The solid text goes on top, and save/restore
// returns the font and pen to the caller.
void paintGlowText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                   const TextLook& look) {
  painter.save();
  painter.setFont(look.font);
  // The glow: the text drawn a few times around itself, faintly.
  QColor halo = look.shadow.colour;
  halo.setAlphaF(halo.alphaF() / 5);
  painter.setPen(halo);
  const double step = look.shadow.blur / 8;
  for (const QPointF offset :
       {QPointF(-step, 0), QPointF(step, 0), QPointF(0, -step), QPointF(0, step), QPointF(0, 0)})
    painter.drawText(rect.translated(offset), flags, text);
  painter.setPen(look.colour);
  painter.drawText(rect, flags, text);
  painter.restore();
}

// The tint defaults to the theme accent. The corner radius comes from metrics().radiusCard, so it
// need not be the struct's default of 16.
PanelDecoration hudPanel(double strength, std::optional<QColor> tint) {
  const QColor t = tint.value_or(color(ColorRole::Accent));
  const QColor surface = color(ColorRole::Surface);
  PanelDecoration d;
  d.radius = metrics().radiusCard;
  d.gradientStart = over(surface, t, 0.1);
  d.gradientEnd = withOpacity(surface, 0.92);
  d.border = withOpacity(t, 0.38);
  d.glow = neonGlow(t, strength);
  return d;
}

// Paints the shadows in the Glow array's order, each on its own layers, with antialiasing on only
// between save and restore.
void paintGlow(QPainter& painter, const QRectF& rect, double radius, const Glow& glow) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Shadow& shadow : glow) paintShadow(painter, rect, radius, shadow);
  painter.restore();
}

void paintPanel(QPainter& painter, const QRectF& rect, const PanelDecoration& d) {
  // The glow is painted first so the panel's fill and border land on top of it.
  paintGlow(painter, rect, d.radius, d.glow);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient diagonal(rect.topLeft(), rect.bottomRight());
  diagonal.setColorAt(0, d.gradientStart);
  diagonal.setColorAt(1, d.gradientEnd);
  painter.setPen(d.borderWidth > 0 ? QPen(d.border, d.borderWidth) : QPen(Qt::NoPen));
  painter.setBrush(diagonal);
  // A pen is centred on its path, so insetting by half the border width (0.5 for a width of 1)
  // keeps the stroke inside rect. A width of 0 draws with no pen and no inset.
  const double inset = d.borderWidth / 2;
  painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), d.radius, d.radius);
  painter.restore();
}

void paintHudBackground(QPainter& painter, const QRectF& area) {
  painter.save();
  const QColor window = color(ColorRole::Window);
  const QColor accent = color(ColorRole::Accent);
  QLinearGradient vertical(area.topLeft(), area.bottomLeft());
  vertical.setColorAt(0, window);
  vertical.setColorAt(1, over(window, accent, 0.05));
  painter.fillRect(area, vertical);

  // Radius of the first glow, from the larger side: a 1000 × 800 area gives 550, centred at (80,
  // 16). The second glow uses 495 near the bottom-right corner.
  const double radius = 0.55 * std::max(area.width(), area.height());
  auto glow = [&](QPointF centre, double r, const QColor& colour, double opacity) {
    QRadialGradient gradient(centre, r);
    gradient.setColorAt(0, withOpacity(colour, opacity));
    gradient.setColorAt(1, withOpacity(colour, 0));
    painter.fillRect(area, gradient);
  };
  glow(QPointF(area.left() + 0.08 * area.width(), area.top() + 0.02 * area.height()), radius,
       accent, 0.16);
  glow(QPointF(area.left() + 0.95 * area.width(), area.top() + 0.92 * area.height()), 0.9 * radius,
       color(ColorRole::Secondary), 0.12);

  // Grid lines are 1 wide and offset by 0.5, so each is centred on a pixel row or column. The step
  // comes from metrics().gridStep.
  painter.setPen(QPen(withOpacity(Qt::white, 0.035), 1));
  const int step = metrics().gridStep;
  for (double x = area.left(); x <= area.right(); x += step)
    painter.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom()));
  for (double y = area.top(); y <= area.bottom(); y += step)
    painter.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
  painter.restore();
}

HudBackground::HudBackground(QWidget* parent) : QWidget(parent) {
  // Tells Qt the widget paints every pixel itself, so Qt skips clearing the background first;
  // paintEvent always covers the dirty rectangle from the cache.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HudBackground::paintEvent(QPaintEvent* event) {
  const qreal ratio = devicePixelRatioF();
  // Rebuilt when the widget's size in device pixels changes, from a resize or from a move to a
  // screen with another ratio. At 400 × 300 and ratio 2 the pixmap is 800 × 600 but is painted in
  // 400 × 300 logical units. The cache's painter ends with this block, before the pixmap is drawn
  // from.
  if (cache_.size() != size() * ratio) {
    cache_ = QPixmap(size() * ratio);
    cache_.setDevicePixelRatio(ratio);
    QPainter painter(&cache_);
    paintHudBackground(painter, QRectF(QPointF(0, 0), QSizeF(size())));
  }
  QPainter painter(this);
  const QRect dirty = event->rect();
  // The dirty rectangle is in logical units; scaling it by the ratio picks the same region out of
  // the pixmap's device pixels.
  painter.drawPixmap(
      dirty, cache_,
      QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio).toRect());
}

}  // namespace vk::ui
