// Where the title bar's backup button and "Turn on backup" lead until the sign-in and backup
// screens are built. Signed in, it syncs at once and says how that went; signed out, a dialog
// says how to sign in (with vantro-cli login); without a usable server it says that none is set.
#pragma once

#include <functional>

class QWidget;

namespace vk {
class Cloud;
}

namespace vk::ui {

class Services;

void openBackup(QWidget* from, Services& services);

// One sync asked for by the user: "Backed up" or "Could not sync — will retry" when it ends
// (nothing while `from` is gone); a device holding another account's khata is not synced and
// says so. A run already under way (a timer's) is waited for first.
void syncNowFrom(QWidget* from, Cloud& cloud);

// Runs `then` once no sync run is under way: at once when none is, else when the engine says
// the run has ended. What needs a sync of its own (a balance link) would otherwise be refused
// while a timer's run goes on.
void whenNoSyncRuns(Cloud& cloud, std::function<void()> then);

}  // namespace vk::ui
