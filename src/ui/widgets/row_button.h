// A button made of a row of labels and icons: the children only show, presses go to the row,
// which lights up under the mouse. For list rows and title-bar buttons with several parts.
#pragma once

#include <QAbstractButton>

class QHBoxLayout;

namespace vk::ui {

class RowButton : public QAbstractButton {
 public:
  explicit RowButton(QWidget* parent = nullptr);
  QHBoxLayout* row() const { return row_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void childEvent(QChildEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QHBoxLayout* row_;
  bool keyboardFocus_ = false;
};

}  // namespace vk::ui
