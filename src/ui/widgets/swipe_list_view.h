// A list whose rows can be deleted the way a phone user swipes them away: dragged to the left
// with the mouse past a third of the row's width (a red "Delete" band follows the drag), or with
// the Delete key on the current row, or from the row's context menu. Only rows the owner allows.
// A delegate may show the swipe itself (the row sliding away) from swipe() instead of the band.
#pragma once

#include <QPersistentModelIndex>
#include <functional>

#include "ui/widgets/list_view.h"

namespace vk::ui {

// Where a row is being swiped: the row and how far (0 or less: towards the start).
struct SwipeState {
  QPersistentModelIndex index;
  int offset = 0;
};

class SwipeListView : public ListView {
 public:
  explicit SwipeListView(QWidget* parent = nullptr);
  // `allowed` says which rows may go; `swipe` deletes one. The label names the action
  // (translated), in the band and in the context menu.
  void setOnSwipe(const QString& label, std::function<bool(const QModelIndex&)> allowed,
                  std::function<void(const QModelIndex&)> swipe);
  // Whether the view paints the red band over the swiped row (the default), or leaves showing
  // the swipe to the delegate.
  void setPaintsBand(bool paintsBand) { paintsBand_ = paintsBand; }
  const SwipeState& swipe() const { return dragged_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool mayGo(const QModelIndex& index) const;
  void endDrag();

  QString label_;
  std::function<bool(const QModelIndex&)> allowed_;
  std::function<void(const QModelIndex&)> swipe_;
  QPersistentModelIndex pressed_;
  QPoint pressAt_;
  SwipeState dragged_;  // the row while it is dragged
  bool paintsBand_ = true;
};

}  // namespace vk::ui
