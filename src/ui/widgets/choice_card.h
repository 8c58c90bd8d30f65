// A card that is chosen by pressing it: a title over a line of explanation, highlighted in the
// accent while chosen. Cards in one QButtonGroup behave like radio buttons.
#pragma once

#include <QAbstractButton>

class QLabel;

namespace vk::ui {

class ChoiceCard : public QAbstractButton {
 public:
  ChoiceCard(const QString& title, const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void showChosen(bool chosen);

  QLabel* title_;
  QLabel* text_;
  bool keyboardFocus_ = false;
};

}  // namespace vk::ui
