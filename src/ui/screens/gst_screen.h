// The monthly GST desk: the GSTR-1 of a month with its counts and problems, the bills that still
// need an e-invoice or an e-way bill, the portal files, and the import of the portals' results.
#pragma once

class QWidget;

namespace vk::ui {

class Services;

// Pushes the desk for the current book over the frame of `from`.
void showGstScreen(QWidget* from, Services& services);

}  // namespace vk::ui
