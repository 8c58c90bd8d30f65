// The IRN of one bill typed by hand, or filled from the IRP's response pasted into the IRN box:
// IRN, acknowledgement number and date, and the signed QR code printed on the invoice.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class Dialog;
class Services;

// Opens the dialog over the frame of `from`; none when the bill is not there.
Dialog* showIrnDialog(QWidget* from, Services& services, const std::string& billUid);

}  // namespace vk::ui
