// The e-way bill number of one bill typed by hand, with its date and the date it is valid till.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class Dialog;
class Services;

// Opens the dialog over the frame of `from`; none when the bill is not there.
Dialog* showEwayDialog(QWidget* from, Services& services, const std::string& billUid);

}  // namespace vk::ui
