// A QR code drawn on screen: dark squares on a white, rounded square with a quiet zone of four
// modules, as large as the widget allows. Shows nothing for a text no QR code can hold.
#pragma once

#include <QWidget>
#include <optional>
#include <string_view>

#include "core/print/qr_code.h"

namespace vk::ui {

class QrView : public QWidget {
 public:
  explicit QrView(QWidget* parent = nullptr);
  // The code of the text; none for an empty text.
  void setText(std::string_view text);
  const std::optional<QrCode>& code() const { return code_; }
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QrCode> code_;
};

}  // namespace vk::ui
