// Until the item form is merged: closes at once without saving, so the program links.
#include "ui/screens/item_form.h"

namespace vk::ui {

void showItemForm(QWidget*, Services&, ItemFormRequest,
                  std::function<void(std::optional<std::string>)> done) {
  if (done) done(std::nullopt);
}

}  // namespace vk::ui
