// Until the party form is merged: closes at once without saving, so the program links.
#include "ui/screens/party_form.h"

namespace vk::ui {

void showPartyForm(QWidget*, Services&, PartyFormRequest,
                   std::function<void(std::optional<std::string>)> done) {
  if (done) done(std::nullopt);
}

}  // namespace vk::ui
