/*
 * Turns a plain sync state into an icon, a colour role and a translated tooltip, and keeps a tool
 * button showing that look. syncLook is a pure mapping. setState stores a new state and redraws
 * only when it differs from the stored one. draw() reads the stored state through syncLook, so the
 * icon, tooltip and accessible name always come from the same look.
 */
#include "ui/widgets/sync_button.h"

#include "ui/widgets/qt_text.h"

namespace vk::ui {

SyncLook syncLook(const SyncState& state) {
  if (!state.signedIn)
    return {Icon::CloudOff, ColorRole::Warning, tq("Not backed up — tap to turn on backup")};
  if (state.syncing) return {Icon::CloudSync, ColorRole::Secondary, tq("Syncing…")};
  // A lastError of exactly "offline" gets its own tooltip. Any other error, or a positive
  // dirtyRecords count, shares "Changes waiting to sync".
  if (!state.lastError.empty() || state.dirtyRecords > 0)
    return {Icon::CloudUp, ColorRole::Warning,
            state.lastError == "offline" ? tq("Offline — changes are kept and sent later")
                                         : tq("Changes waiting to sync")};
  return {Icon::CloudDone, ColorRole::MoneyIn, tq("Backed up")};
}

SyncButton::SyncButton(std::function<void()> onTap, QWidget* parent) : QToolButton(parent) {
  setObjectName(QStringLiteral("syncButton"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  const int size = metrics().iconSize + 4;
  setIconSize(QSize(size, size));
  // The callback is moved into the lambda. An empty function is allowed, and clicks then do
  // nothing.
  connect(this, &QToolButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  // The icon size is set above, before the first draw, because draw() renders the icon at
  // iconSize().width().
  draw();
}

void SyncButton::setState(const SyncState& state) {
  // The defaulted == compares all four fields, so an identical state costs no redraw.
  if (state == state_) return;
  state_ = state;
  draw();
}

void SyncButton::draw() {
  const SyncLook look = syncLook(state_);
  setIcon(makeIcon(look.icon, color(look.role), iconSize().width()));
  setToolTip(look.tooltip);
  setAccessibleName(look.tooltip);
}

}  // namespace vk::ui
