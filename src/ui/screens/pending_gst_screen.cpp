// Stands in for the GST desk until its own branch is merged (then this file goes).
#include "ui/frame/notice.h"
#include "ui/screens/gst_screen.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

void showGstScreen(QWidget* from, Services&) {
  showNotice(from, tq("This page is coming soon."));
}

}  // namespace vk::ui
