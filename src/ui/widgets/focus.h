// Focus rings show only when the focus came from the keyboard, not from a click or from the
// window being activated.
#pragma once

#include <Qt>

namespace vk::ui {

inline bool isKeyboardReason(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

}  // namespace vk::ui
