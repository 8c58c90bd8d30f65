// The bill as the customer would read it, with its actions (edit, share, print, delete, sales
// return). Opened by the bills list and by the khata entries a bill wrote.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class Services;

// Pushes the bill's page over the frame of `from`.
void showBillView(QWidget* from, Services& services, const std::string& billUid);

}  // namespace vk::ui
