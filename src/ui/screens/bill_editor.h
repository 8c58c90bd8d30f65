// The bill editor: a sale invoice, purchase bill or credit note made or changed on one page.
// Opened by the bills list, the bill view ("Edit", "Sales return") and wherever a new bill starts.
#pragma once

#include <optional>
#include <string>

#include "core/base/value.h"

class QWidget;

namespace vk::ui {

class Services;

struct BillEditorRequest {
  std::string type = "sale";           // "sale", "purchase" or "credit_note"
  std::optional<std::string> editUid;  // the bill to edit; none for a new bill
  std::optional<std::string> party;    // the party of a new bill
  std::optional<std::string> ref;      // the invoice a credit note is against
  std::optional<Array> lines;          // lines a new bill starts with (a sales return)
};

// Pushes the editor over the frame of `from`; after a save it is replaced by the bill's view.
void showBillEditor(QWidget* from, Services& services, BillEditorRequest request);

}  // namespace vk::ui
