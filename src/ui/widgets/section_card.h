// A titled card: a header row (a glowing accent bar, the icon, the title in capitals and an
// optional trailing control) and the content below it, on a glowing panel.
#pragma once

#include "ui/theme/icons.h"
#include "ui/widgets/hud_panel.h"

class QVBoxLayout;

namespace vk::ui {

class SectionCard : public HudPanel {
 public:
  // Takes the content and the trailing control (both may be null) as children.
  SectionCard(const QString& title, QWidget* content, Icon icon, QWidget* trailing = nullptr,
              QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }

 private:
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
