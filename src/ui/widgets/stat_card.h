// A figure on a glowing panel: an icon badge and the title in capitals, the value in large
// glowing type, and an optional line below.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "ui/theme/icons.h"
#include "ui/widgets/hud_panel.h"

class QLabel;

namespace vk::ui {

struct StatCardSpec {
  QString title;
  QString value;
  Icon icon;
  QString subtitle = {};
  std::optional<QColor> valueColour = std::nullopt;  // normal text colour unless set
  std::optional<QColor> tint = std::nullopt;         // the accent unless set
};

class StatCard : public HudPanel {
 public:
  explicit StatCard(const StatCardSpec& spec, QWidget* parent = nullptr);
  void setValue(const QString& value);
  // The value's colour (its glow follows), for a figure whose sign it shows.
  void setValueColour(const QColor& colour);
  void setSubtitle(const QString& subtitle);
  QString value() const;
  QColor valueColour() const { return valueColour_; }

 private:
  QString title_;
  QColor valueColour_;
  QLabel* value_;
  QLabel* subtitle_;
};

// The small rounded square holding an icon in a tint, with its glow.
class IconBadge : public QWidget {
 public:
  IconBadge(Icon icon, const QColor& tint, int iconSize, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Icon icon_;
  QColor tint_;
  int iconSize_;
};

}  // namespace vk::ui
