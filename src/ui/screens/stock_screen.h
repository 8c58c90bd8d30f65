// The stock tab of the bills area: items with their stock on hand, the stock value, low-stock
// warnings and the barcode scanner's way in.
#pragma once

class QWidget;

namespace vk::ui {

class Services;

// The stock list as a widget for the bills area to hold.
QWidget* createStockScreen(Services& services, QWidget* parent = nullptr);

}  // namespace vk::ui
