// The party form: adds a party (customer, supplier or person) with its opening balance, credit
// limit, credit period and GST details, or edits one. Opened by the parties list and the party
// page.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vk::ui {

class Services;

struct PartyFormRequest {
  std::optional<std::string> editUid;  // the party to edit; none for a new party
  std::optional<std::string> type;  // the type of a new party: "customer", "supplier", "personal"
};

// Slides the form up over the frame of `from`; `done` runs once when it has closed, with the
// uid of the saved party, or none when it was closed without saving.
void showPartyForm(QWidget* from, Services& services, PartyFormRequest request,
                   std::function<void(std::optional<std::string> savedUid)> done = {});

}  // namespace vk::ui
