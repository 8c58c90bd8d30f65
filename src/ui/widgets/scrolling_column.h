// A page's middle: a column at most so wide, centred between the page's margins, in an area that
// scrolls when the column is taller than the window.
#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vk::ui {

struct ScrollingColumn {
  QScrollArea* area;
  QWidget* column;  // fill it through a layout of its own
};

ScrollingColumn scrollingColumn(const char* objectName, int maxWidth, QWidget* parent);

// A form already built, centred and at most so wide between the page's margins, a gap above it
// and the page's padding below, in an area that scrolls when the form is taller than the window.
QScrollArea* scrollingForm(const char* objectName, QWidget* form, int maxWidth, QWidget* parent);

// A tab's sections one under another across the page's width, within its padding, in an area
// that scrolls when they are taller than the window. Put the area into the page once filled.
struct ScrollingSections {
  QScrollArea* area;
  QWidget* content;     // the scrolled widget
  QVBoxLayout* column;  // add the sections here
};

ScrollingSections scrollingSections(const char* objectName, QWidget* parent);

}  // namespace vk::ui
