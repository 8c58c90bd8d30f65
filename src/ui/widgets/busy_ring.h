// A turning ring that says "wait a moment".
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vk::ui {

class BusyRing : public QWidget {
 public:
  explicit BusyRing(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QVariantAnimation* spin_;
};

}  // namespace vk::ui
