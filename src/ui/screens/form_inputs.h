// Line edits the forms share: one per text field with its object name, and the GSTIN field that
// types in capitals and sets the state picker once a whole GSTIN names a state.
#pragma once

#include <QLineEdit>

namespace vk::ui {

class StateField;

// A line edit with a clear button, named for tests; its accessible name comes from its caption.
QLineEdit* formLineEdit(const char* objectName, const QString& text, QWidget* parent);

// Takes only what a decimal amount is typed with (digits, "." and ",").
void acceptAmountsOnly(QLineEdit* edit);
// Takes only digits, at most `maxLength` of them when given.
void acceptDigitsOnly(QLineEdit* edit, int maxLength = 0);

// Upper-cases what is typed; a GSTIN of exactly 15 characters (after trimming) whose state can
// be read from it chooses that state in the picker.
void bindGstinToState(QLineEdit* gstin, StateField* state);

}  // namespace vk::ui
