// Stand-in until the party form lands: a sheet with the form's heading, closed without saving.
// The lead removes this file on merging.
#include "ui/frame/overlay.h"
#include "ui/screens/party_form.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

void showPartyForm(QWidget* from, Services&, PartyFormRequest request,
                   std::function<void(std::optional<std::string> savedUid)> done) {
  auto* sheet = new BottomSheet(request.editUid ? tq("Edit details") : tq("Add customer"));
  sheet->setObjectName(QStringLiteral("partyForm"));
  sheet->setOnClosed([done = std::move(done)] {
    if (done) done(std::nullopt);
  });
  sheet->open(from);
}

}  // namespace vk::ui
