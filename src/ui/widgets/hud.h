// The glowing head-up-display look: the painted background, panels with a neon glow, and the
// glow around large text.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class QPainter;

namespace vk::ui {

// Gradient from the window colour, two soft radial glows (accent top left, secondary bottom
// right) and a faint grid over the whole area.
void paintHudBackground(QPainter& painter, const QRectF& area);

// Two soft shadows of the colour around a rounded rectangle; strength 1 is the full glow.
void paintNeonGlow(QPainter& painter, const QRectF& rect, double radius, const QColor& colour,
                   double strength);

// A panel: diagonal gradient from the tint over the surface, a thin tinted border, the glow.
void paintHudPanel(QPainter& painter, const QRectF& rect, double strength, const QColor& tint,
                   double radius);

// The glow that large text carries (the colour at 0.55, blur 12).
void addTextGlow(QWidget* widget, const QColor& colour);

// A card whose children sit on a glowing panel. Leaves room around the panel for the glow.
class HudPanel : public QWidget {
 public:
  explicit HudPanel(QWidget* parent = nullptr, double strength = 0.35);
  // The accent unless set.
  void setTint(std::optional<QColor> tint);
  void setStrength(double strength);
  // The panel inside the widget, without the room left for the glow.
  QRectF panelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double strength_;
  std::optional<QColor> tint_;
};

}  // namespace vk::ui
