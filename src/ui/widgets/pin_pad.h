// The four-digit PIN pad: a title, four dots (filled for the digits entered), a red message line
// and the keys 1-9, 0 and backspace. The digit keys of the keyboard work too. When the fourth
// digit is entered the pad hands the PIN over 120 ms later, so the fourth dot is seen filled.
// The digits are never shown.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace vk::ui {

class PinPad : public QWidget {
 public:
  static constexpr int kLength = 4;

  PinPad(const QString& title, std::function<void(const QString&)> onPin,
         QWidget* parent = nullptr);

  void setOnPin(std::function<void(const QString&)> onPin) { onPin_ = std::move(onPin); }
  // A title or message different from the one shown clears the digits entered.
  void setTitle(const QString& title);
  void setMessage(const QString& message);
  QString title() const;
  QString message() const;

  // What the keys do.
  void press(int digit);
  void backspace();
  void clear();
  int entered() const { return int(digits_.size()); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* key(const QString& text, const char* objectName);
  void changed();

  QLabel* title_;
  QWidget* dots_;
  QLabel* message_;
  QString digits_;
  std::function<void(const QString&)> onPin_;
  int generation_ = 0;  // a delivery waiting for an older state is dropped
};

}  // namespace vk::ui
