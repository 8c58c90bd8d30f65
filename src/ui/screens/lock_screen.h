// The lock: the full-window lock screen with its PIN pad, and the dialog that sets a PIN.
#pragma once

#include <functional>

#include "ui/theme/hud.h"

namespace vk {
class AppLock;
}

namespace vk::ui {

class PinPad;

// The lock symbol, the product name and a PIN pad titled "Enter your PIN". A wrong PIN shows
// "Wrong PIN" and empties the pad for the next try, as often as it happens.
class LockScreen : public HudBackground {
 public:
  explicit LockScreen(AppLock& lock, QWidget* parent = nullptr);
  PinPad* pad() const { return pad_; }
  void takeFocus();

 private:
  void tryPin(const QString& pin);

  AppLock& lock_;
  PinPad* pad_;
};

// The PIN set-up dialog over the frame of `from`: the PIN twice; a match sets it. `done` gets
// true exactly when a new PIN was set ("Cancel" or closing gives false).
void showPinSetup(QWidget* from, AppLock& lock, std::function<void(bool)> done);

}  // namespace vk::ui
