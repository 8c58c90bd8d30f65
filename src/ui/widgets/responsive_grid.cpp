/*
 * Lays tiles out in rows of equal-width columns for a width-dependent grid. gridColumns picks the
 * column count. arrange does both measuring (heightForWidth, sizeHint, minimumSize) and placing
 * (setGeometry), so the height reported always matches the layout applied. ResponsiveGrid is a
 * widget that installs the layout on itself and asks its parents for height-for-width sizing.
 */
#include "ui/widgets/responsive_grid.h"

#include <algorithm>

#include "ui/theme/theme.h"

namespace vk::ui {

// For example, width 700 and minimum 220 give 3 columns. Width 100 gives 0, which is raised to 1.
// Width 2000 gives 9, which is capped at 4. A minimum of zero or less yields one column.
int gridColumns(int width, int minTileWidth) {
  if (minTileWidth <= 0) return 1;
  return std::clamp(width / minTileWidth, 1, 4);
}

ResponsiveGridLayout::ResponsiveGridLayout(int minTileWidth, QWidget* parent)
    : QLayout(parent), minTileWidth_(minTileWidth) {
  setSpacing(metrics().gap);
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items: takeAt(0) removes each one until it returns null, and each item is
// deleted.
ResponsiveGridLayout::~ResponsiveGridLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void ResponsiveGridLayout::addItem(QLayoutItem* item) {
  items_.append(item);
}
int ResponsiveGridLayout::count() const {
  return int(items_.size());
}
QLayoutItem* ResponsiveGridLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}
QLayoutItem* ResponsiveGridLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize ResponsiveGridLayout::sizeHint() const {
  // The preferred width is two tiles of the minimum width plus one gap between them.
  const int width = std::max(minTileWidth_, 1) * 2 + spacing();
  return {width, heightForWidth(width)};
}

QSize ResponsiveGridLayout::minimumSize() const {
  int widest = 0;
  for (const QLayoutItem* item : items_) widest = std::max(widest, item->minimumSize().width());
  const QMargins m = contentsMargins();
  // The layout is never narrower than its widest item's minimum width plus the margins; the height
  // is measured at that width.
  return {widest + m.left() + m.right(), heightForWidth(widest + m.left() + m.right())};
}

int ResponsiveGridLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

void ResponsiveGridLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int ResponsiveGridLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int gap = spacing();
  // The tiles' width excludes the gaps between them.
  const int columns = gridColumns(area.width(), minTileWidth_);
  // columns_ changes only when the layout is applied, so columns() reports the last real layout
  // and not a measurement.
  if (apply) columns_ = columns;
  // For example, an area 700 wide with a gap of 16 and 3 columns gives (700 − 32) / 3 = 222 per
  // tile.
  const int tileWidth = std::max(0, (area.width() - gap * (columns - 1)) / columns);
  int y = area.top();
  for (int first = 0; first < items_.size(); first += columns) {
    const int last = std::min<int>(first + columns, int(items_.size()));
    int rowHeight = 0;
    for (int i = first; i < last; ++i) {
      const QLayoutItem* item = items_.at(i);
      const int h =
          item->hasHeightForWidth() ? item->heightForWidth(tileWidth) : item->sizeHint().height();
      rowHeight = std::max(rowHeight, h);
    }
    if (apply)
      for (int i = first; i < last; ++i)
        items_.at(i)->setGeometry(
            QRect(area.left() + (i - first) * (tileWidth + gap), y, tileWidth, rowHeight));
    y += rowHeight + gap;
  }
  // This drops the gap after the last row. With no items, the height is the vertical margins
  // alone.
  if (!items_.isEmpty()) y -= gap;
  const QMargins m = contentsMargins();
  return y - area.top() + m.top() + m.bottom();
}

ResponsiveGrid::ResponsiveGrid(int minTileWidth, QWidget* parent)
    : QWidget(parent), grid_(new ResponsiveGridLayout(minTileWidth, this)) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Height-for-width lets parent layouts and scroll areas ask for the height at the actual width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void ResponsiveGrid::addTile(QWidget* tile) {
  grid_->addWidget(tile);
}

}  // namespace vk::ui
