// The item form: adds a stock item or edits one. Opened by the stock list, the item sheet and the
// bill editor's "Save as a new stock item".
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vk::ui {

class Services;

struct ItemFormRequest {
  std::optional<std::string> editUid;  // the item to edit; none for a new item
  std::string name;                    // filled in for a new item
  std::string barcode;                 // filled in for a new item
};

// Slides the form up over the frame of `from`; `done` runs once when it has closed, with the uid
// of the saved item, or none when it was closed without saving.
void showItemForm(QWidget* from, Services& services, ItemFormRequest request,
                  std::function<void(std::optional<std::string> savedUid)> done = {});

}  // namespace vk::ui
