// The bill view's "GST e-documents" card: the bill's e-invoice (IRN) and e-way bill, with the
// file of this one bill and the IRN, e-way bill and transport dialogs.
#pragma once

#include <string>

class QWidget;

namespace vk::ui {

class Services;

// The card for the bill, following the store's changes; none when e-documents do not apply to
// the bill (the bill view then shows nothing in its place).
QWidget* createEDocumentsCard(Services& services, const std::string& billUid,
                              QWidget* parent = nullptr);

}  // namespace vk::ui
