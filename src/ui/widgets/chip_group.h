// Small choices shown as rounded chips: a filter ("All", "Sales", …), a payment mode, or the
// segments of a switch ("Bills" / "Stock"). Exactly one chip of a group is chosen; the arrow keys
// move the choice, as in a group of radio buttons.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QButtonGroup;

namespace vk::ui {

class GroupChip : public QAbstractButton {
 public:
  // Chips stand apart; segments sit side by side on one track and share its width.
  enum class Look { Chip, Segment };

  GroupChip(const QString& text, Look look, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Look look_;
  bool keyboardFocus_ = false;
};

class ChipGroup : public QWidget {
 public:
  explicit ChipGroup(GroupChip::Look look = GroupChip::Look::Chip, QWidget* parent = nullptr);

  // Adds a chip for the value; the first one added starts chosen.
  GroupChip* add(const QString& value, const QString& text, const char* objectName);
  // Chooses the chip of the value without telling the listener.
  void setValue(const QString& value);
  const QString& value() const { return chosen_; }
  GroupChip* chip(const QString& value) const;
  // Runs when the user chooses another chip.
  void setOnChange(std::function<void(const QString&)> onChange) {
    onChange_ = std::move(onChange);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void choose(int index);

  GroupChip::Look look_;
  QBoxLayout* row_;
  QButtonGroup* group_;
  std::vector<std::pair<QString, GroupChip*>> chips_;
  QString chosen_;
  std::function<void(const QString&)> onChange_;
};

}  // namespace vk::ui
