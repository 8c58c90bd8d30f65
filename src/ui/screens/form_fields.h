// Pieces the bill forms share: a caption above its field, and a field with a fixed text in front
// of it (the currency symbol) or after it (the unit).
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace vk::ui {

// The caption over the field, linked for screen readers to the control that takes the input
// (the field itself unless given: the line edit inside a field with a prefix).
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent,
                   QWidget* control = nullptr);

// A plain row lined up with the glowing panels of the page (which leave room around themselves
// for their glow); gives the row back.
QWidget* linedUp(QWidget* row);

// A line edit for a number typed by the user: named, with the caption as its accessible name.
QLineEdit* numberField(const char* objectName, const QString& caption, QWidget* parent);

// The field with a muted text before it (a currency symbol) or after it (a unit); the label is
// handed back through `label` when asked for.
QWidget* withPrefix(const QString& prefix, QWidget* field, QWidget* parent);
QWidget* withSuffix(QWidget* field, const QString& suffix, QWidget* parent,
                    QLabel** label = nullptr);

}  // namespace vk::ui
