// The glowing head-up-display look: the neon glow, glowing text, glowing panels and the painted
// background. Decorations are plain values (like a box decoration) so that widgets and list
// delegates paint them alike.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPainter;

namespace vk::ui {

// One soft shadow around a shape.
struct Shadow {
  QColor colour;  // with its opacity
  double blur = 0;
  double spread = 0;
};
using Glow = std::array<Shadow, 2>;

// Two soft shadows of the colour: opacity 0.28 × strength, blur 18 × strength, spread −2; and
// opacity 0.12 × strength, blur 36 × strength, spread −4.
Glow neonGlow(const QColor& colour, double strength);

// How big text glows: the colour, the size, extra-bold, letter spacing 0.3, and a shadow of the
// colour at 0.55 with blur 12.
struct TextLook {
  QFont font;
  QColor colour;
  Shadow shadow;
};
TextLook glowText(const QColor& colour, double size);
// Gives a label the look, its glow included.
void setGlowText(QLabel* label, const QColor& colour, double size);
// Paints text in the look into the rectangle (for delegates and painted widgets).
void paintGlowText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                   const TextLook& look);

// A panel: corners of 16, a diagonal gradient from the tint at 0.1 over the surface to the
// surface at 0.92, a 1-point border of the tint at 0.38, and the tint's neon glow.
struct PanelDecoration {
  double radius = 16;
  QColor gradientStart;
  QColor gradientEnd;
  QColor border;
  double borderWidth = 1;
  Glow glow;
};
PanelDecoration hudPanel(double strength, std::optional<QColor> tint = std::nullopt);

// Paints shadows around a rounded rectangle (outside it) and a decoration into it.
void paintGlow(QPainter& painter, const QRectF& rect, double radius, const Glow& glow);
void paintPanel(QPainter& painter, const QRectF& rect, const PanelDecoration& decoration);

// The window's background: a vertical gradient, a glow of the accent top left and of the
// secondary colour bottom right, and a faint grid every 36 points.
void paintHudBackground(QPainter& painter, const QRectF& area);

// A widget whose children sit on the painted background. The picture is kept per size, so a
// repaint is a copy.
class HudBackground : public QWidget {
 public:
  explicit HudBackground(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap cache_;
};

}  // namespace vk::ui
