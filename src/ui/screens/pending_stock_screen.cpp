// Until the stock list is merged: a placeholder in its place, so the program links.
#include "ui/screens/home_shell.h"
#include "ui/screens/stock_screen.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

QWidget* createStockScreen(Services&, QWidget* parent) {
  return comingSoonPage(tq("Stock"), Icon::Bills, parent);
}

}  // namespace vk::ui
