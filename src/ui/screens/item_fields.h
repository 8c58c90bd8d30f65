// The pieces the item form and the stock dialog build their fields from: a caption above its
// field, a text field with a number keyboard or a currency symbol in front, and the red line
// that says what is wrong with a field.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace vk::ui {

// The caption above the field, as one column; the caption names the field for screen readers.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent);

enum class Keyboard { Text, Decimal, Digits };
// A text field; the keyboard is a hint to on-screen keyboards, what is typed is kept as typed.
QLineEdit* textField(const char* objectName, const QString& accessibleName, Keyboard keyboard,
                     QWidget* parent);
// A decimal field with the currency symbol shown in front of the text.
QLineEdit* moneyField(const char* objectName, const QString& accessibleName, const QString& symbol,
                      QWidget* parent);

// A small red line under a field, hidden until it has something to say.
QLabel* errorLabel(const char* objectName, QWidget* parent);
void showError(QLabel* label, const QString& text);

}  // namespace vk::ui
