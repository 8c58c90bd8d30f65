// What the e-document dialogs share: the bill they edit, and a labelled line edit.
#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class FormField;

// The bill, when it is there and not deleted.
const Rec* editedBill(const Ledger& ledger, const std::string& uid);

// A line edit starting with the text, under its caption, added to the layout.
QLineEdit* addLineField(QVBoxLayout* layout, QWidget* parent, const QString& caption,
                        const char* name, const QString& text, FormField** field = nullptr);

// Typing shows in capitals, the cursor staying where it was.
void typeInCapitals(QLineEdit* edit);

}  // namespace vk::ui
