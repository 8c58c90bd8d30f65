// A choice among a few options shown as pills: chips that wrap over lines ("Paid by", the cash
// categories), or segments of equal width in one row ("They owe" / "I owe"). One option at most
// is chosen; a clearable group lets a press on the chosen chip clear the choice.
//
// The group is one stop of the Tab key: the focus lands on the chosen pill (the first one when
// none is chosen) and the arrow keys move between the pills; Space chooses.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk::ui {

// One pill: a rounded button that lights up in its tone while it is chosen.
class PillButton : public QAbstractButton {
 public:
  PillButton(const QString& text, std::optional<Icon> icon, ColorRole tone,
             QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::optional<Icon> icon_;
  ColorRole tone_;
  bool keyboardFocus_ = false;
  bool hovered_ = false;
};

class ChoiceChips : public QWidget {
 public:
  enum class Arrangement { Wrap, Segments };
  struct Option {
    QString value;  // what value() gives when it is chosen
    QString label;  // translated
    std::optional<Icon> icon = std::nullopt;
    ColorRole tone = ColorRole::Accent;
  };

  ChoiceChips(std::vector<Option> options, Arrangement arrangement, QWidget* parent = nullptr);

  // Whether pressing the chosen pill clears the choice (chips); segments always keep one.
  void setClearable(bool clearable) { clearable_ = clearable; }
  // Chooses the option with this value; any other value (e.g. "") chooses none.
  void setValue(const QString& value);
  // The chosen option's value, "" when none is chosen.
  QString value() const;
  // Runs after the user changed the choice. The pills are named "<objectName>_<value>".
  void setOnChanged(std::function<void(const QString&)> onChanged) {
    onChanged_ = std::move(onChanged);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void press(int index);
  void showChoice();
  void moveFocus(int from, int step);

  std::vector<Option> options_;
  std::vector<PillButton*> pills_;
  int chosen_ = -1;
  bool clearable_ = false;
  std::function<void(const QString&)> onChanged_;
};

}  // namespace vk::ui
