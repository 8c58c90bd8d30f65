/*
 * Helpers shared by the e-document dialogs and card: the live-bill lookup, a captioned line edit,
 * and typing in capitals.
 */
#include "ui/screens/edocs_dialog_parts.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/widgets/form_field.h"

namespace vk::ui {

const Rec* editedBill(const Ledger& ledger, const std::string& uid) {
  const Rec* bill = ledger.get(uid);
  return bill && !bill->del && bill->k == "bill" ? bill : nullptr;
}

QLineEdit* addLineField(QVBoxLayout* layout, QWidget* parent, const QString& caption,
                        const char* name, const QString& text, FormField** field) {
  auto* edit = named(new QLineEdit(text, parent), name, caption);
  auto* row = new FormField(caption, edit, parent);
  layout->addWidget(row);
  if (field) *field = row;
  return edit;
}

// Listens only to textEdited, which setText does not emit, so the rewrite cannot loop. The cursor
// is put back because setText moves it to the end.
void typeInCapitals(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

}  // namespace vk::ui
