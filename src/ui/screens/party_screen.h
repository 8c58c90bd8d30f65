// The party page: one party's account with its entries, running balance, reminders and rules.
// Opened by the parties list, the reminders list and the bill view.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class Services;

// Pushes the party's page over the frame of `from`.
void showPartyScreen(QWidget* from, Services& services, const std::string& partyUid);

}  // namespace vk::ui
