// What a page shows when it has nothing to list: a glowing icon, an optional title and a line
// of text, centred with space above and below.
#pragma once

#include <QWidget>

#include "ui/theme/icons.h"

class QLabel;
class QVBoxLayout;

namespace vk::ui {

class EmptyState : public QWidget {
 public:
  EmptyState(Icon icon, const QString& text, const QString& title = {}, QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const;
  QString title() const;
  // Room for a button under the text (e.g. "Add customer").
  QVBoxLayout* actions() const { return actions_; }

 private:
  QLabel* title_;
  QLabel* text_;
  QVBoxLayout* actions_;
};

}  // namespace vk::ui
