// The entry sheet's amount: a calculator field. The user types an amount or a sum (120+45×2,
// 10%) with the keyboard or the operator keys below the field, and sees the result ("= ₹210.00")
// under it before saving. Typing * and / shows × and ÷; letters are not taken.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "core/money/currency.h"
#include "ui/theme/theme.h"

class QLabel;
class QLineEdit;

namespace vk::ui {

class AmountField : public QWidget {
 public:
  AmountField(const Currency& currency, ColorRole tone, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  void setText(const QString& text);
  // The typed sum worked out; none when it is not one.
  std::optional<double> value() const;
  // Shown under the field until the text changes.
  void setError(const QString& error);
  // Puts the character at the cursor in place of the selection.
  void insert(const QString& character);
  // Runs after every change of the text.
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 private:
  QWidget* buildOperatorKeys();
  void textChanged();

  const Currency& currency_;
  QLineEdit* edit_;
  QLabel* result_;
  QLabel* error_;
  std::function<void()> onChanged_;
};

}  // namespace vk::ui
