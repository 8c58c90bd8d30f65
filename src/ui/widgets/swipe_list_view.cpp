/*
 * Turns a ListView into one whose rows can be removed in three ways: a leftward mouse drag, the
 * Delete key, or a context menu action. Each path first checks mayGo, which requires a valid
 * index, a set swipe callback, and either no allowed filter or one that accepts the row. Press,
 * move and release share pressed_, pressAt_ and dragged_: the press records the row, a move can
 * turn it into a drag, and the release either calls swipe_ or falls back to a normal click. While
 * a drag is active, paintEvent draws a red band with an icon and the label behind the row.
 */
#include "ui/widgets/swipe_list_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kStartDrag = 10;        // pixels to the left before a press becomes a drag
constexpr double kGoShare = 1 / 3.0;  // of the row's width: released beyond it, the row goes
constexpr int kIconSize = 20;
}  // namespace

SwipeListView::SwipeListView(QWidget* parent) : ListView(parent) {}

void SwipeListView::setOnSwipe(const QString& label,
                               std::function<bool(const QModelIndex&)> allowed,
                               std::function<void(const QModelIndex&)> swipe) {
  label_ = label;
  allowed_ = std::move(allowed);
  swipe_ = std::move(swipe);
}

bool SwipeListView::mayGo(const QModelIndex& index) const {
  // A row passes only with a valid index, a swipe callback, and either no allowed filter or one
  // that accepts the row.
  return index.isValid() && swipe_ && (!allowed_ || allowed_(index));
}

void SwipeListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = indexAt(event->position().toPoint());
    pressAt_ = event->position().toPoint();
  }
  // The press is always passed on, so selection and clicks work as usual until a drag begins.
  ListView::mousePressEvent(event);
}

void SwipeListView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && pressed_.isValid() && mayGo(pressed_)) {
    const QPoint moved = event->position().toPoint() - pressAt_;
    // A drag starts only when the pointer has moved more than 10 pixels left and more left than up
    // or down. For example, dx −12 with dy 5 starts a drag, but dx −12 with dy 15 does not, so
    // vertical scrolling gestures are left alone.
    if (!dragged_.index.isValid() && -moved.x() > kStartDrag && std::abs(moved.y()) < -moved.x())
      dragged_.index = pressed_;
    if (dragged_.index.isValid()) {
      // Moving back to the right is limited to 0, so the row never swipes right.
      dragged_.offset = std::min(0, moved.x());
      viewport()->update();
      // The move is consumed so the base view does not begin a drag selection at the same time.
      event->accept();
      return;
    }
  }
  ListView::mouseMoveEvent(event);
}

void SwipeListView::mouseReleaseEvent(QMouseEvent* event) {
  if (dragged_.index.isValid()) {
    // The row is copied before endDrag clears pressed_.
    const QPersistentModelIndex row = pressed_;
    // For example, a row 300 pixels wide must be dragged more than 100 pixels to go.
    const bool go = -dragged_.offset > visualRect(row).width() * kGoShare;
    // The drag state is cleared and the view's own state reset before swipe_ runs, so the callback
    // sees no active drag and may safely change the model.
    endDrag();
    setState(NoState);
    event->accept();
    // A drag is no click: the row is not chosen.
    if (go && mayGo(row)) swipe_(row);
    return;
  }
  // A press that never became a drag is forgotten here, and the release goes on as a normal click.
  pressed_ = QPersistentModelIndex();
  ListView::mouseReleaseEvent(event);
}

void SwipeListView::endDrag() {
  dragged_ = {};
  pressed_ = QPersistentModelIndex();
  viewport()->update();
}

void SwipeListView::keyPressEvent(QKeyEvent* event) {
  // The Delete key removes the current row, subject to the same mayGo check.
  if (event->key() == Qt::Key_Delete && mayGo(currentIndex())) {
    event->accept();
    swipe_(currentIndex());
    return;
  }
  ListView::keyPressEvent(event);
}

void SwipeListView::contextMenuEvent(QContextMenuEvent* event) {
  const QPersistentModelIndex row = indexAt(event->pos());
  // On a row that may not go, the event is left unaccepted and no menu appears.
  if (!mayGo(row)) return;
  event->accept();
  // Shown without a loop of its own, like every other popup of the window.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("rowMenu"));
  // WA_DeleteOnClose frees the menu once it closes, because it is never deleted elsewhere.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* go = menu->addAction(makeIcon(Icon::Trash, color(ColorRole::MoneyOut), 18), label_);
  go->setObjectName(QStringLiteral("rowMenuDelete"));
  connect(go, &QAction::triggered, this, [this, row] {
    // The persistent index follows model changes while the menu is open, and mayGo is checked
    // again when the action fires.
    if (mayGo(row)) swipe_(row);
  });
  menu->popup(event->globalPos());
}

void SwipeListView::paintEvent(QPaintEvent* event) {
  ListView::paintEvent(event);
  // The band is skipped when a delegate shows the swipe itself, or when nothing is dragged.
  if (!paintsBand_ || dragged_.offset == 0 || !dragged_.index.isValid()) return;
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRect row = visualRect(dragged_.index).adjusted(0, 1, 0, -1);
  // The band grows leftwards from the row's right edge by the drag distance. For example, with
  // right edge 299 and offset −80, it spans x 220 to 300.
  const QRectF band(row.right() + 1 + dragged_.offset, row.top(), -dragged_.offset, row.height());
  const double radius = metrics().radiusButton;
  painter.setPen(Qt::NoPen);
  painter.setBrush(color(ColorRole::MoneyOut, 0.9));
  painter.drawRoundedRect(band, radius, radius);
  // The symbol and the word show once the band has room for them.
  painter.setFont(ui::font(TextStyle::Heading));
  const int wordWidth = painter.fontMetrics().horizontalAdvance(label_);
  // The icon, an 8-pixel space, the word and a gap on each side must all fit; otherwise only the
  // bare band shows.
  const int needed = kIconSize + 8 + wordWidth + 2 * metrics().gap;
  if (band.width() < needed) return;
  // The content is aligned to the band's right end, so it stays beside the row's edge while the
  // band grows.
  const double left = band.right() - needed + metrics().gap;
  painter.save();
  painter.translate(left, band.center().y() - kIconSize / 2.0);
  paintIcon(painter, Icon::Trash, color(ColorRole::Window), kIconSize);
  painter.restore();
  painter.setPen(color(ColorRole::Window));
  painter.drawText(QRectF(left + kIconSize + 8, band.top(), wordWidth + 1, band.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, label_);
}

}  // namespace vk::ui
