// The receipt printer page: finding Bluetooth printers, choosing the paper width, printing a test
// receipt.
#pragma once

class QWidget;

namespace vk::ui {

class Services;

// Pushes the page over the frame of `from`.
void showPrinterScreen(QWidget* from, Services& services);

}  // namespace vk::ui
