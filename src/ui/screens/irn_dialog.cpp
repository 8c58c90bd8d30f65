/*
 * Builds the dialog for one bill's e-invoice fields: IRN, acknowledgement number, acknowledgement
 * date and signed QR, each filled in from the bill record. Text in the IRN box that starts with a
 * brace or bracket goes to readPastedIrpResponse, and on success all four boxes are overwritten
 * from its result. Save checks the shape of the IRN, stores it lower-cased with the other three
 * values trimmed, and closes the dialog. Remove, offered only when the bill already has an IRN,
 * blanks all four fields.
 */
#include "ui/screens/irn_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/text.h"
#include "core/gst/portal_results.h"
#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/edocs_dialog_parts.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr std::size_t kIrnLength = 64;
constexpr int kQrLines = 2;

// The IRN must be exactly 64 hex digits in either case; 63 characters, or a single 'g', fails.
bool validIrn(std::string_view irn) {
  return irn.size() == kIrnLength && std::all_of(irn.begin(), irn.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

Dialog* showIrnDialog(QWidget* from, Services& services, const std::string& billUid) {
  Ledger& ledger = services.ledger();
  const Rec* bill = editedBill(ledger, billUid);
  // No dialog opens when editedBill finds nothing or the user cannot write; the caller gets null.
  if (!bill || !ledger.canWrite()) return nullptr;

  auto* dialog = new Dialog(tq("E-invoice") + QStringLiteral(" · ") + qs(bill->s("no")));
  dialog->setObjectName(QStringLiteral("irnDialog"));
  QWidget* panel = dialog->panel();
  QVBoxLayout* body = dialog->body();

  FormField* irnField = nullptr;
  // The portal's own word, the same in every language.
  QLineEdit* irn =
      addLineField(body, panel, QStringLiteral("IRN"), "irnField", qs(bill->s("irn")), &irnField);
  irnField->setHelp(tq("64 characters — or paste the whole IRP response"));
  auto* error = new ErrorLine(panel);
  error->setObjectName(QStringLiteral("irnError"));
  body->addWidget(error);
  QLineEdit* ackNo = addLineField(body, panel, tq("Ack No."), "ackNoField", qs(bill->s("ack_no")));
  ackNo->setInputMethodHints(Qt::ImhDigitsOnly);
  QLineEdit* ackDate =
      addLineField(body, panel, tq("Ack date"), "ackDateField", qs(bill->s("ack_dt")));
  ackDate->setPlaceholderText(QStringLiteral("2026-10-14 12:30:00"));
  auto* qr = named(new QPlainTextEdit(qs(bill->s("signed_qr")), panel), "signedQrField",
                   tq("Signed QR code (optional)"));
  qr->setTabChangesFocus(true);
  // The box is two text lines tall plus a fixed 18 px.
  qr->setFixedHeight(qr->fontMetrics().lineSpacing() * kQrLines + 18);
  auto* qrField = new FormField(tq("Signed QR code (optional)"), qr, panel);
  qrField->setHelp(tq("Printed on the invoice as the e-invoice QR"));
  body->addWidget(qrField);

  // A pasted IRP response fills all four boxes at once.
  QObject::connect(irn, &QLineEdit::textChanged, dialog, [irn, ackNo, ackDate, qr, error] {
    const std::string typed = toStd(irn->text());
    const std::string_view start = trimmed(typed);
    // Ordinary typing never reaches the parser; only trimmed text that starts with { or [ does.
    if (start.empty() || (start.front() != '{' && start.front() != '[')) return;
    // The boxes start from the current contents of all four fields before the parser fills them.
    IrnBoxes boxes{typed, toStd(ackNo->text()), toStd(ackDate->text()), toStd(qr->toPlainText())};
    // If parsing fails, nothing changes and the pasted text stays in the IRN box.
    if (!readPastedIrpResponse(typed, boxes)) return;
    // Setting the text fires textChanged again, but the new IRN does not start with a brace, so
    // that second call returns early.
    irn->setText(qs(boxes.irn));
    ackNo->setText(qs(boxes.ackNo));
    ackDate->setText(qs(boxes.ackDt));
    qr->setPlainText(qs(boxes.signedQr));
    error->setError(QString());
  });

  // The lambdas hold a copy of the uid, not a reference to the caller's string.
  const std::string uid = billUid;
  if (!trim(bill->s("irn")).empty()) {
    QPushButton* remove = dialog->addButton(tq("Remove"), "removeButton", "danger");
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog, &ledger, uid] {
      ledger.update(uid, Object{{"irn", ""}, {"ack_no", ""}, {"ack_dt", ""}, {"signed_qr", ""}});
      dialog->dismiss();
    });
  }
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  QPushButton* save = dialog->addButton(tq("Save"), "saveButton", "primary");
  QObject::connect(save, &QPushButton::clicked, dialog,
                   [dialog, &ledger, uid, irn, ackNo, ackDate, qr, error] {
                     // The text is trimmed before the check, so spaces around a pasted IRN still
                     // pass.
                     const std::string typed = trim(toStd(irn->text()));
                     if (!validIrn(typed)) {
                       error->setError(tq("An IRN is 64 letters and digits"));
                       irn->setFocus();
                       return;
                     }
                     // Only the IRN is validated; the acknowledgement fields and the QR are stored
                     // as typed, trimmed.
                     ledger.update(uid, Object{{"irn", lowerAscii(typed)},
                                               {"ack_no", trim(toStd(ackNo->text()))},
                                               {"ack_dt", trim(toStd(ackDate->text()))},
                                               {"signed_qr", trim(toStd(qr->toPlainText()))}});
                     dialog->dismiss();
                   });
  dialog->setSubmitButton(save);
  dialog->setInitialFocus(irn);
  dialog->open(from);
  return dialog;
}

}  // namespace vk::ui
