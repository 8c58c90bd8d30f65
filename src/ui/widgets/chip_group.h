// Small choices shown as rounded chips: a filter ("All", "Sales", …), a payment mode, the cash
// categories, or the segments of a switch ("Bills" / "Stock"). One chip of a group at most is
// chosen; a clearable group lets a press on the chosen chip clear the choice. A chip on its own
// in the toggle look turns a filter on and off ("Low stock").
//
// The group is one stop of the Tab key: the focus lands on the chosen chip (the first one shown
// when none is chosen), the arrow keys move between the chips shown, and Space chooses.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk::ui {

class GroupChip : public QAbstractButton {
 public:
  // Chips stand apart; segments sit side by side on one track and share its width; a toggle
  // stands alone, with a tick while it is on and an empty ring while off.
  enum class Look { Chip, Segment, Toggle };

  GroupChip(const QString& text, Look look, QWidget* parent = nullptr);
  // An icon before the text.
  void setSymbol(std::optional<Icon> symbol);
  // The colour the chip lights up in while it is chosen (the accent unless set).
  void setTone(ColorRole tone);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The tick or ring of a toggle, or the symbol: what stands before the text, if anything.
  int markSize() const;
  void paintMark(QPainter& painter, const QPointF& at, const QColor& ink) const;

  Look look_;
  std::optional<Icon> symbol_;
  ColorRole tone_ = ColorRole::Accent;
  bool keyboardFocus_ = false;
};

class ChipGroup : public QWidget {
 public:
  // Chips in one row from the left, or wrapping over lines as the width runs out.
  enum class Flow { Row, Wrap };

  explicit ChipGroup(GroupChip::Look look = GroupChip::Look::Chip, QWidget* parent = nullptr,
                     Flow flow = Flow::Row);

  // Adds a chip for the value; in a group that is not clearable the first one added starts
  // chosen. Without an object name the chip is named "<group's objectName>_<value>".
  GroupChip* add(const QString& value, const QString& text, const char* objectName = nullptr);
  // Whether a press on the chosen chip clears the choice; a clearable group starts with none.
  void setClearable(bool clearable);
  // Chooses the chip of the value without telling the listener; any other value (e.g. "")
  // chooses none.
  void setValue(const QString& value);
  // The chosen chip's value, "" when none is chosen.
  QString value() const;
  GroupChip* chip(const QString& value) const;
  // Runs when the user changes the choice.
  void setOnChange(std::function<void(const QString&)> onChange) {
    onChange_ = std::move(onChange);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QString value;
    GroupChip* chip;
    bool namedAfterGroup;
  };

  void press(int index);
  void showChoice();
  void nameChips();
  // Moves the focus to the next chip shown in the direction of `step`; stays at the ends.
  void moveFocus(int from, int step);

  GroupChip::Look look_;
  QLayout* layout_;
  std::vector<Entry> chips_;
  int chosen_ = -1;
  bool clearable_ = false;
  std::function<void(const QString&)> onChange_;
};

}  // namespace vk::ui
