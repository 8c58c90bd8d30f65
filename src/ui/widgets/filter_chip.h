// A filter chip: a small rounded toggle ("Low stock") that narrows a list while it is on. Space
// or a click toggles it; it lights up in the accent while on.
#pragma once

#include <QAbstractButton>

namespace vk::ui {

class FilterChip : public QAbstractButton {
 public:
  explicit FilterChip(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool keyboardFocus_ = false;
};

}  // namespace vk::ui
