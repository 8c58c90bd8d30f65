// Items side by side, wrapping onto the next line when the width runs out: chips.
#pragma once

#include <QLayout>
#include <QList>

namespace vk::ui {

class FlowLayout : public QLayout {
 public:
  FlowLayout(int spacing, QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return {}; }

 private:
  // Places the items in the rectangle (or only measures); returns the height used.
  int arrange(const QRect& rect, bool apply) const;

  int spacing_;
  QList<QLayoutItem*> items_;
};

}  // namespace vk::ui
