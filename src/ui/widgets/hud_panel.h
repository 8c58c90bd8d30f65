// A card whose children sit on a glowing panel (hudPanel). It leaves room around the panel for
// the glow, so cards side by side line up by their panels.
#pragma once

#include <QWidget>
#include <optional>

namespace vk::ui {

class HudPanel : public QWidget {
 public:
  explicit HudPanel(QWidget* parent = nullptr, double strength = 0.35,
                    std::optional<QColor> tint = std::nullopt);
  // The accent unless set.
  void setTint(std::optional<QColor> tint);
  void setStrength(double strength);
  // Padding inside the panel, around the children (the glow's room comes on top).
  void setPadding(int padding);
  // The panel inside the widget, without the room left for the glow.
  QRectF panelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double strength_;
  std::optional<QColor> tint_;
};

// A plain row lined up with the glowing panels beside it (which leave room around themselves
// for their glow); gives the row back.
QWidget* linedUp(QWidget* row);

}  // namespace vk::ui
