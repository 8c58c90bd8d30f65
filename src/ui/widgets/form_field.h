// The parts a form is made of: a field with its caption above (an icon may stand before the
// caption) and an optional help line below, the line edits fields are typed into, a text shown
// inside the start of a line edit (the currency symbol before an amount) or beside it (a unit),
// and the form's error line.
//
//   auto* name = new QLineEdit(this);
//   layout->addWidget(new FormField(tq("Name"), name, this));
//   auto* limit = new FormField(tq("Credit limit"), limitEdit, this);
//   limit->setHelp(tq("You are warned before giving credit above this"));
//   setLeadingText(limitEdit, qs(currency.symbol));
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <optional>

#include "ui/theme/icons.h"

class QLabel;
class QLineEdit;

namespace vk::ui {

// The caption is the buddy and the accessible name of the field, or of the control the field
// hands its focus to (a line edit inside a box with a prefix).
class FormField : public QWidget {
 public:
  FormField(const QString& caption, QWidget* field, QWidget* parent = nullptr,
            std::optional<Icon> icon = std::nullopt);
  void setCaption(const QString& caption);
  // A muted line under the field; none while empty.
  void setHelp(const QString& help);
  QLabel* caption() const { return caption_; }
  QLabel* help() const { return help_; }
  QWidget* field() const { return field_; }

 private:
  // What takes the input: the field, or the control it hands its focus to.
  QWidget* input() const;

  QLabel* caption_;
  QLabel* help_;
  QWidget* field_;
};

enum class Keyboard { Text, Decimal, Digits };
// A line edit, named, with its accessible name; the keyboard is a hint to on-screen keyboards,
// what is typed is kept as typed.
QLineEdit* textField(const char* objectName, const QString& accessibleName, Keyboard keyboard,
                     QWidget* parent);
// A decimal field with the currency symbol shown inside it, before the amount.
QLineEdit* moneyField(const char* objectName, const QString& accessibleName, const QString& symbol,
                      QWidget* parent);

// Shows the text inside the edit, before what is typed (which starts after it); the label that
// shows it (for its colour).
QLabel* setLeadingText(QLineEdit* edit, const QString& text);

// The field with a muted text after it (a unit), in a box that hands its focus to the field;
// the label is handed back through `label` when asked for.
QWidget* withSuffix(QLineEdit* field, const QString& suffix, QWidget* parent,
                    QLabel** label = nullptr);

// A form's error, or a field's: a line in the money-out red that wraps; hidden while there is no
// error.
class ErrorLine : public QWidget {
 public:
  explicit ErrorLine(QWidget* parent = nullptr, const char* objectName = "errorText");
  void setError(const QString& error);
  QString error() const;

 private:
  QLabel* text_;
};

// The scrolling middle of a form in a sheet: as tall as its content wants (the sheet caps it at
// the window's height and the rest scrolls), following the focus as Tab moves it.
class FormScrollArea : public QScrollArea {
 public:
  explicit FormScrollArea(QWidget* content, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vk::ui
