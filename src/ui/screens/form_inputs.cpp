/*
 * Sets up the forms' line edits: each is created with an object name and a clear button.
 * Validators limit what may be typed. A GSTIN binding upper-cases input and sets the state picker.
 */
#include "ui/screens/form_inputs.h"

#include <QRegularExpressionValidator>

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "ui/screens/state_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

QLineEdit* formLineEdit(const char* objectName, const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(objectName));
  edit->setClearButtonEnabled(true);
  return edit;
}

void acceptAmountsOnly(QLineEdit* edit) {
  // The validator is parented to the edit and goes with it. The pattern limits only characters, so
  // "1,2.3." and empty text are accepted.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edit));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void acceptDigitsOnly(QLineEdit* edit, int maxLength) {
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  // A maxLength of zero or less leaves the length unlimited.
  if (maxLength > 0) edit->setMaxLength(maxLength);
}

void bindGstinToState(QLineEdit* gstin, StateField* state) {
  // textEdited fires only for user edits, not for setText, so the setText below does not run this
  // lambda again.
  QObject::connect(gstin, &QLineEdit::textEdited, gstin, [gstin, state](const QString& typed) {
    const QString upper = typed.toUpper();
    if (upper != typed) {
      // setText moves the cursor to the end, so its position is saved and restored and typing in
      // mid-text stays in place.
      const int cursor = gstin->cursorPosition();
      gstin->setText(upper);
      gstin->setCursorPosition(cursor);
    }
    const std::string trimmedText = trim(toStd(upper));
    // Any trimmed length other than 15 leaves the picker as it is, as does a GSTIN whose state
    // code cannot be read.
    if (trimmedText.size() != 15) return;
    if (const auto code = stateCodeOf(trimmedText)) state->setCode(code);
  });
}

}  // namespace vk::ui
