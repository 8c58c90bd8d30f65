// Stand-in until the entry sheet lands: a sheet that names what it was opened for, so the party
// page links and its keyboard path can be followed. The lead removes this file on merging.
#include <QLabel>
#include <QVBoxLayout>

#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/services.h"
#include "ui/screens/entry_sheet.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

void showEntrySheet(QWidget* from, Services& services, EntrySheetRequest request,
                    std::function<void(bool saved)> done) {
  const QString title = request.type == "gave" ? tq("You gave") : tq("You got");
  auto* sheet = new BottomSheet(title);
  sheet->setObjectName(QStringLiteral("entrySheet"));
  const Rec* party = request.party ? services.ledger().get(*request.party) : nullptr;
  if (party) sheet->body()->addWidget(new QLabel(qs(party->s("name")), sheet->panel()));
  sheet->setOnClosed([done = std::move(done)] {
    if (done) done(false);
  });
  sheet->open(from);
}

}  // namespace vk::ui
