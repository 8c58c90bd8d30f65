// Stands in for the bill view until the bills' branch is merged (the lead removes this file).
#include "ui/frame/notice.h"
#include "ui/screens/bill_view.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

void showBillView(QWidget* from, Services&, const std::string&) {
  showNotice(from, tq("This page is coming soon."));
}

}  // namespace vk::ui
