#include "ui/screens/amount_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <array>

#include "core/khata/entry_rules.h"
#include "core/money/money.h"
#include "ui/frame/page.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr double kAmountSize = 30;
constexpr int kKeyWidth = 56;

struct OperatorKey {
  const char* objectName;
  QString face;    // what the key shows
  QString insert;  // what it types
};

// Shows * and / as the × and ÷ of the keys, so the sum reads as it is worked out.
class CalculatorEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->text() == QStringLiteral("*") || event->text() == QStringLiteral("/")) {
      insert(event->text() == QStringLiteral("*") ? QStringLiteral("×") : QStringLiteral("÷"));
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

AmountField::AmountField(const Currency& currency, ColorRole tone, QWidget* parent)
    : QWidget(parent), currency_(currency) {
  edit_ = named(new CalculatorEdit(this), "amountField", tq("Amount"));
  // Digits, the operators and the separators people type; nothing else.
  edit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9.,+\\-*/×÷% ]*")), edit_));
  edit_->setFont(themeFont(kAmountSize, QFont::ExtraBold));
  edit_->setStyleSheet(
      QStringLiteral("QLineEdit { color: %1; padding: 10px 14px; }").arg(color(tone).name()));
  edit_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  QLabel* symbol = setLeadingText(edit_, qs(currency.symbol));
  symbol->setStyleSheet(QStringLiteral("color: %1;").arg(color(tone).name()));
  connect(edit_, &QLineEdit::textChanged, this, [this] { textChanged(); });

  result_ = styledLabel(QString(), TextStyle::Heading, this);
  result_->setObjectName(QStringLiteral("amountResult"));
  setTextColor(result_, tone);
  result_->hide();
  error_ = styledLabel(QString(), TextStyle::Muted, this);
  error_->setObjectName(QStringLiteral("amountError"));
  setTextColor(error_, ColorRole::MoneyOut);
  error_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  layout->addWidget(new FormField(tq("Amount"), edit_, this));
  layout->addWidget(result_);
  layout->addWidget(error_);
  layout->addWidget(buildOperatorKeys());
}

QWidget* AmountField::buildOperatorKeys() {
  // "−" types the plain "-" the calculator reads.
  const std::array<OperatorKey, 5> keys{{{"keyPlus", QStringLiteral("+"), QStringLiteral("+")},
                                         {"keyMinus", QStringLiteral("−"), QStringLiteral("-")},
                                         {"keyTimes", QStringLiteral("×"), QStringLiteral("×")},
                                         {"keyDivide", QStringLiteral("÷"), QStringLiteral("÷")},
                                         {"keyPercent", QStringLiteral("%"), QStringLiteral("%")}}};
  auto* row = new QWidget(this);
  // A press on a key keeps the field's focus and selection: the focus stays with the field
  // rather than passing to a container up the line.
  row->setFocusProxy(edit_);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  for (const OperatorKey& key : keys) {
    auto* button = named(new QPushButton(key.face, row), key.objectName, key.face);
    button->setFont(themeFont(18, QFont::Bold));
    button->setMinimumWidth(kKeyWidth);
    button->setCursor(Qt::PointingHandCursor);
    // The keys type into the field and leave the focus there.
    button->setFocusPolicy(Qt::NoFocus);
    const QString character = key.insert;
    connect(button, &QPushButton::clicked, this, [this, character] { insert(character); });
    layout->addWidget(button);
  }
  layout->addStretch();
  return row;
}

void AmountField::insert(const QString& character) {
  // QLineEdit::insert replaces the selection and leaves the cursor after what it put in.
  edit_->insert(character);
  edit_->setFocus(Qt::OtherFocusReason);
}

void AmountField::setText(const QString& text) {
  edit_->setText(text);
}

std::optional<double> AmountField::value() const {
  return calc(toStd(edit_->text()));
}

void AmountField::setError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
}

void AmountField::textChanged() {
  setError({});
  const std::string text = toStd(edit_->text());
  const auto value = hasCalcOperator(text) ? calc(text) : std::nullopt;
  // A sum that comes out below zero says so: it is no amount to save.
  if (value)
    result_->setText(QStringLiteral("= ") + qs(money(toMinor(*value, currency_.decimals), currency_,
                                                     {.signedAmount = true})));
  result_->setVisible(value.has_value());
  if (onChanged_) onChanged_();
}

}  // namespace vk::ui
