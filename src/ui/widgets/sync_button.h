// The backup status in the title bar: an icon button whose symbol, colour and tooltip say
// whether the khata is backed up. It shows a plain state, so it knows nothing of the sync
// engine; whoever owns the engine fills the state in (see ui/frame/services.h).
#pragma once

#include <QToolButton>
#include <functional>
#include <string>

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk::ui {

struct SyncState {
  bool signedIn = false;
  bool syncing = false;
  std::string lastError;  // "offline" when the server could not be reached
  std::size_t dirtyRecords = 0;
  bool operator==(const SyncState&) const = default;
};

struct SyncLook {
  Icon icon;
  ColorRole role;
  QString tooltip;  // translated
};
// Tested in this order: not signed in, syncing, an error or waiting changes, backed up.
SyncLook syncLook(const SyncState& state);

class SyncButton : public QToolButton {
 public:
  explicit SyncButton(std::function<void()> onTap, QWidget* parent = nullptr);
  void setState(const SyncState& state);
  const SyncState& state() const { return state_; }

 private:
  void draw();
  SyncState state_;
};

}  // namespace vk::ui
