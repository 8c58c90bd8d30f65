// A pill-shaped choice: filter chips over a list, choice chips in a form. Checkable; the chosen
// one is lit in the accent. Chips in an exclusive QButtonGroup behave like radio buttons.
#pragma once

#include <QAbstractButton>

namespace vk::ui {

class Chip : public QAbstractButton {
 public:
  explicit Chip(const QString& text, QWidget* parent = nullptr);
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
