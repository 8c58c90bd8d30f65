// The page's main action as a button that floats over the bottom right corner of its parent
// ("New invoice"), above the list that scrolls under it. It follows the parent's size.
#pragma once

#include <QPushButton>

#include "ui/theme/icons.h"

namespace vk::ui {

class FloatingButton : public QPushButton {
 public:
  FloatingButton(Icon icon, const QString& text, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
};

}  // namespace vk::ui
