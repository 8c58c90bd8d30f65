// Tiles in rows of equal width: as many columns as the width holds tiles of the minimum width
// (1 to 4), filled in order, the last row left short; the tiles of a row take the height of the
// tallest. A layout, so it serves inside scroll areas (height for width).
#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

namespace vk::ui {

// Columns for the width: width / minTileWidth rounded down, then limited to 1 … 4.
int gridColumns(int width, int minTileWidth);

class ResponsiveGridLayout : public QLayout {
 public:
  explicit ResponsiveGridLayout(int minTileWidth, QWidget* parent = nullptr);
  ~ResponsiveGridLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

  int columns() const { return columns_; }

 private:
  // Lays the tiles out in the rectangle (or only measures); returns the height used.
  int arrange(const QRect& rect, bool apply) const;

  int minTileWidth_;
  mutable int columns_ = 1;
  QList<QLayoutItem*> items_;
};

class ResponsiveGrid : public QWidget {
 public:
  explicit ResponsiveGrid(int minTileWidth, QWidget* parent = nullptr);
  void addTile(QWidget* tile);
  int columns() const { return grid_->columns(); }

 private:
  ResponsiveGridLayout* grid_;
};

}  // namespace vk::ui
