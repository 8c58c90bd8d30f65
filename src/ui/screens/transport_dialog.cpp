/*
 * Builds a bottom sheet for editing how one bill's goods travel, and writes the result back to the
 * ledger under the bill's "trans" key when Save is clicked. The stored "trans" object is read once
 * to fill the fields. The mode chips decide whether the vehicle field shows and what the document
 * field is called. The save handler reads every field afresh, trims and upper-cases the text where
 * needed, writes everything in one update and then dismisses the sheet. No sheet is made when the
 * bill is not found or the ledger cannot be written.
 */
#include "ui/screens/transport_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/edocs_dialog_parts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Chip value of the Road mode. It is the fallback mode, and it is the one mode that shows and
// saves a vehicle number.
const QString kRoad = QStringLiteral("1");

// Upper-cases only the bytes 'a' to 'z' and leaves every other byte as it is, so multi-byte UTF-8
// text passes through unchanged; "hr26ab1234" becomes "HR26AB1234".
std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

BottomSheet* showTransportSheet(QWidget* from, Services& services, const std::string& billUid) {
  Ledger& ledger = services.ledger();
  const Rec* bill = editedBill(ledger, billUid);
  // Returns nullptr before any widget is created, so the caller gets no sheet for a missing bill
  // or a read-only ledger.
  if (!bill || !ledger.canWrite()) return nullptr;
  const Value* stored = bill->data.find("trans");
  // A missing "trans" entry, or one that is not an object, reads as an empty object, so each field
  // starts from whatever textOf gives for an absent key.
  const Object trans = stored && stored->object() ? *stored->object() : Object();
  auto text = [&trans](const char* key) { return qs(textOf(trans, key)); };

  auto* sheet = new BottomSheet(tq("Transport") + QStringLiteral(" · ") + qs(bill->s("no")));
  sheet->setObjectName(QStringLiteral("transportSheet"));
  QWidget* panel = sheet->panel();
  QVBoxLayout* body = sheet->body();
  body->setSpacing(metrics().gap);

  auto* mode =
      named(new ChipGroup(GroupChip::Look::Segment, panel), "transportMode", tq("Transport mode"));
  mode->add(QStringLiteral("1"), tq("Road"), "modeRoad");
  mode->add(QStringLiteral("2"), tq("Rail"), "modeRail");
  mode->add(QStringLiteral("3"), tq("Air"), "modeAir");
  mode->add(QStringLiteral("4"), tq("Ship"), "modeShip");
  const QString storedMode = text("mode");
  // A stored mode is kept only if a chip has that value; an empty or unknown value such as "5"
  // falls back to Road.
  mode->setValue(mode->chip(storedMode) ? storedMode : kRoad);
  body->addWidget(mode);

  FormField* distanceField = nullptr;
  QLineEdit* distance = addLineField(body, panel, tq("Distance (km)"), "distanceField",
                                     text("distance"), &distanceField);
  // addLineField fills distanceField through the pointer; this line and the vehicle and document
  // captions rely on that.
  distanceField->setHelp(tq("0 = the portal works it out from the PIN codes"));
  distance->setInputMethodHints(Qt::ImhDigitsOnly);
  FormField* vehicleField = nullptr;
  QLineEdit* vehicle = addLineField(body, panel, tq("Vehicle number"), "vehicleField",
                                    text("vehicle"), &vehicleField);
  vehicle->setPlaceholderText(QStringLiteral("HR26AB1234"));
  typeInCapitals(vehicle);
  QLineEdit* transporterId = addLineField(body, panel, tq("Transporter ID / GSTIN (optional)"),
                                          "transporterIdField", text("transporter_id"));
  typeInCapitals(transporterId);
  QLineEdit* transporterName = addLineField(body, panel, tq("Transporter name (optional)"),
                                            "transporterNameField", text("transporter_name"));
  FormField* docField = nullptr;
  // Created with an empty caption; showMode sets the caption just below, before the sheet is
  // shown.
  QLineEdit* docNo =
      addLineField(body, panel, QString(), "transportDocField", text("doc_no"), &docField);

  // Hides the vehicle field for every mode but Road, and marks the document number optional only
  // for Road. It runs once for the starting mode and again on each chip change.
  auto showMode = [vehicleField, docField, docNo](const QString& value) {
    const bool road = value == kRoad;
    vehicleField->setVisible(road);
    const QString caption =
        road ? tq("LR / transport doc no. (optional)") : tq("Transport document no.");
    docField->setCaption(caption);
    docNo->setAccessibleName(caption);
  };
  showMode(mode->value());
  mode->setOnChange(showMode);

  auto* buttons = new QWidget(panel);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, metrics().smallGap, 0, 0);
  row->addStretch();
  auto* save = named(new QPushButton(tq("Save"), buttons), "saveButton", tq("Save"));
  save->setProperty("variant", QStringLiteral("primary"));
  save->setCursor(Qt::PointingHandCursor);
  row->addWidget(save);
  body->addWidget(buttons);

  const std::string billDate = bill->s("date");
  // Widget pointers and billDate are captured by value, and uid is a copy of billUid so the
  // handler never refers to the caller's string. The sheet is the context object, so the
  // connection ends when the sheet is destroyed.
  QObject::connect(save, &QPushButton::clicked, sheet, [=, &ledger, uid = billUid] {
    const bool road = mode->value() == kRoad;
    std::string km = trim(toStd(distance->text()));
    const std::string doc = trim(toStd(docNo->text()));
    // Writes the whole trans object from the current fields. An empty distance is stored as "0".
    // The vehicle is blanked for any mode but Road, even if text was typed before switching: Rail
    // with "hr26" typed saves "". doc_date takes the bill's date only when a document number is
    // given.
    ledger.update(
        uid,
        Object{{"trans",
                Object{{"mode", toStd(mode->value())},
                       {"distance", km.empty() ? std::string("0") : km},
                       {"vehicle", road ? upperAscii(trim(toStd(vehicle->text()))) : std::string()},
                       {"transporter_id", upperAscii(trim(toStd(transporterId->text())))},
                       {"transporter_name", trim(toStd(transporterName->text()))},
                       {"doc_no", doc},
                       {"doc_date", doc.empty() ? std::string() : billDate}}}});
    // Closes the sheet only after the update call has returned.
    sheet->dismiss();
  });
  sheet->setSubmitButton(save);
  sheet->setInitialFocus(distance);
  sheet->open(from);
  return sheet;
}

}  // namespace vk::ui
