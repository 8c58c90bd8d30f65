// A page's middle: a column at most so wide, centred between the page's margins, in an area that
// scrolls when the column is taller than the window.
#pragma once

class QScrollArea;
class QWidget;

namespace vk::ui {

struct ScrollingColumn {
  QScrollArea* area;
  QWidget* column;  // fill it through a layout of its own
};

ScrollingColumn scrollingColumn(const char* objectName, int maxWidth, QWidget* parent);

}  // namespace vk::ui
