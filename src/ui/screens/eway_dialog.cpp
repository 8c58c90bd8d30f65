/*
 * Builds a dialog that edits the e-way bill number, date and validity date of one bill in the
 * ledger. The dialog is refused when editedBill finds no bill or the ledger cannot be written. The
 * three fields start from the bill's stored "ewb_no", "ewb_dt" and "ewb_valid". Save checks the
 * number, writes all three keys in one ledger update and dismisses the dialog; Cancel dismisses it
 * without writing.
 */
#include "ui/screens/eway_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/text.h"
#include "core/gst/einvoice.h"
#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/edocs_dialog_parts.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The length a typed number must have; an empty number is also accepted and is stored empty.
constexpr std::size_t kEwayBillDigits = 12;

std::string withoutBlanks(std::string text) {
  // Removes blanks anywhere in the text, not only at its ends, so "1234 5678 9012" becomes
  // "123456789012".
  std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
  return text;
}

}  // namespace

Dialog* showEwayDialog(QWidget* from, Services& services, const std::string& billUid) {
  Ledger& ledger = services.ledger();
  const Rec* bill = editedBill(ledger, billUid);
  if (!bill || !ledger.canWrite()) return nullptr;

  auto* dialog = new Dialog(tq("E-way bill") + QStringLiteral(" · ") + qs(bill->s("no")));
  dialog->setObjectName(QStringLiteral("ewayDialog"));
  QWidget* panel = dialog->panel();
  QVBoxLayout* body = dialog->body();
  FormField* numberField = nullptr;
  QLineEdit* number = addLineField(body, panel, tq("E-way bill no."), "ewbNoField",
                                   qs(bill->s("ewb_no")), &numberField);
  numberField->setHelp(tq("12 digits"));
  number->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* error = new ErrorLine(panel);
  error->setObjectName(QStringLiteral("ewbError"));
  body->addWidget(error);
  QLineEdit* date = addLineField(body, panel, tq("Date"), "ewbDateField", qs(bill->s("ewb_dt")));
  QLineEdit* validTill =
      addLineField(body, panel, tq("Valid till"), "ewbValidField", qs(bill->s("ewb_valid")));

  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  QPushButton* save = dialog->addButton(tq("Save"), "saveButton", "primary");
  QObject::connect(
      save, &QPushButton::clicked, dialog,
      [dialog, &ledger, uid = billUid, number, date, validTill, error] {
        const std::string typed = withoutBlanks(toStd(number->text()));
        // An empty number skips the check. A number like "12345" or "12345678901A" shows the error
        // and keeps the dialog open with focus on the field.
        if (!typed.empty() && (typed.size() != kEwayBillDigits || !edoc::isDigits(typed))) {
          error->setError(tq("An e-way bill number is 12 digits"));
          number->setFocus();
          return;
        }
        // The dates are only trimmed, never checked.
        ledger.update(uid, Object{{"ewb_no", typed},
                                  {"ewb_dt", trim(toStd(date->text()))},
                                  {"ewb_valid", trim(toStd(validTill->text()))}});
        dialog->dismiss();
      });
  dialog->setSubmitButton(save);
  dialog->setInitialFocus(number);
  dialog->open(from);
  return dialog;
}

}  // namespace vk::ui
