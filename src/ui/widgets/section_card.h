// A titled card: a header row (a glowing accent bar, the icon, the title in capitals and an
// optional trailing control) and the content below it, on a glowing panel.
#pragma once

#include "ui/theme/icons.h"
#include "ui/widgets/hud_panel.h"

class QLabel;
class QVBoxLayout;

namespace vk::ui {

class SectionCard : public HudPanel {
 public:
  // Takes the content and the trailing control (both may be null) as children.
  SectionCard(const QString& title, QWidget* content, Icon icon, QWidget* trailing = nullptr,
              QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }
  // For a title that carries a figure ("Spent this month · ₹4,200.00").
  void setTitle(const QString& title);
  QString title() const;

 private:
  QLabel* heading_;
  QVBoxLayout* body_;
};

// The 4 × 18 bar that marks a section: a vertical accent-to-secondary gradient with a glow.
class SectionMarker : public QWidget {
 public:
  explicit SectionMarker(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vk::ui
