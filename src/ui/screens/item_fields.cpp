/*
 * Small builders for item fields: a caption stacked above its field, line edits with input-method
 * hints, a money field with the currency symbol laid over its left edge, and an error label that
 * is visible only while it has text.
 */
#include "ui/screens/item_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/frame/page.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kSymbolGap = 4;
}  // namespace

QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  auto* label = styledLabel(caption, TextStyle::Caption, box);
  label->setBuddy(field);
  layout->addWidget(label);
  layout->addWidget(field);
  // An accessible name the field already has is kept; the caption is only the fallback.
  if (field->accessibleName().isEmpty()) field->setAccessibleName(caption);
  return box;
}

QLineEdit* textField(const char* objectName, const QString& accessibleName, Keyboard keyboard,
                     QWidget* parent) {
  auto* field = named(new QLineEdit(parent), objectName, accessibleName);
  switch (keyboard) {
    case Keyboard::Decimal:
      field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      break;
    case Keyboard::Digits:
      field->setInputMethodHints(Qt::ImhDigitsOnly);
      break;
    case Keyboard::Text:
      break;
  }
  return field;
}

QLineEdit* moneyField(const char* objectName, const QString& accessibleName, const QString& symbol,
                      QWidget* parent) {
  QLineEdit* field = textField(objectName, accessibleName, Keyboard::Decimal, parent);
  auto* prefix = styledLabel(symbol, TextStyle::Muted, field);
  prefix->setObjectName(QStringLiteral("currencySymbol"));
  // The symbol is a child of the field and lets mouse events through, so clicks on it reach the
  // line edit.
  prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The symbol sits where the text would start; the text begins after it.
  auto* layout = new QHBoxLayout(field);
  // The symbol sits 13 px in. The text margin is the symbol's width plus 4, so a symbol 9 px wide
  // makes typed text start 13 px into the content area.
  layout->setContentsMargins(13, 0, 0, 0);
  layout->addWidget(prefix);
  layout->addStretch();
  field->setTextMargins(prefix->sizeHint().width() + kSymbolGap, 0, 0, 0);
  return field;
}

QLabel* errorLabel(const char* objectName, QWidget* parent) {
  auto* label = styledLabel(QString(), TextStyle::Small, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  setTextColor(label, ColorRole::MoneyOut);
  label->setWordWrap(true);
  // The label starts hidden.
  label->hide();
  return label;
}

void showError(QLabel* label, const QString& text) {
  label->setText(text);
  // Passing empty text hides the label again.
  label->setVisible(!text.isEmpty());
}

}  // namespace vk::ui
