// A row with a title, a line of explanation and a switch at its end; pressing the row (or Space
// on it) turns the switch.
#pragma once

#include <QAbstractButton>

class QLabel;
class QPainter;

namespace vk::ui {

// The switch itself: a rounded track with its knob at the end it is turned to.
void paintSwitch(QPainter& painter, const QRectF& rect, bool on);

class SwitchTile : public QAbstractButton {
 public:
  SwitchTile(const QString& title, const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QLabel* title_;
  QLabel* text_;
  bool keyboardFocus_ = false;
};

}  // namespace vk::ui
