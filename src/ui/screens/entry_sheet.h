// The entry sheet: writes or edits one khata entry ("You gave" / "You got" with a party, cash
// "in" / "out" without one) with the calculator keypad. Opened by the party page, the cashbook
// and the bill view's entries.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vk::ui {

class Services;

struct EntrySheetRequest {
  std::string type;                    // "gave", "got", "in" or "out"
  std::optional<std::string> editUid;  // the entry to edit; none for a new entry
  std::optional<std::string> party;    // the party of a new entry; none for cash
};

// Slides the sheet up over the frame of `from`; `done` runs once when it has closed, with true
// when it was closed by saving.
void showEntrySheet(QWidget* from, Services& services, EntrySheetRequest request,
                    std::function<void(bool saved)> done = {});

}  // namespace vk::ui
