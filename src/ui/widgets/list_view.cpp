/*
 * A themed list view and an abstract row delegate. ListView is frameless, single-selection and
 * hover-tracking, and sends a click, or Enter, Return or Space on the current row, to one choose
 * callback. RowDelegate gives all rows one height and paints the hover, selection and focus
 * backgrounds. It then hands the padded content box and the state flags to the subclass's
 * paintRow.
 */
#include "ui/widgets/list_view.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kRowPaddingX = 10;
constexpr int kRowInset = 2;  // between rows
}  // namespace

ListView::ListView(QWidget* parent) : QListView(parent) {
  setFrameShape(QFrame::NoFrame);
  // Uniform sizes let the view take one row's size hint for every row instead of asking each one.
  setUniformItemSizes(true);
  // Tracking lets rows get State_MouseOver with no button held, so the hover background shows.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::PointingHandCursor);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (choose_ && index.isValid()) choose_(index);
  });
}

void ListView::setOnChoose(std::function<void(const QModelIndex&)> choose) {
  choose_ = std::move(choose);
}

void ListView::fitRows(int maxRows) {
  // Example: 12 rows, maxRows 5 and 48-high rows give 240, since the frame width is 0 with
  // NoFrame. With no model or no rows, the height is only the frame.
  const int rows = model() ? std::min(model()->rowCount(), maxRows) : 0;
  const int rowHeight = rows > 0 ? sizeHintForRow(0) : 0;
  setFixedHeight(rows * rowHeight + 2 * frameWidth());
}

void ListView::keyPressEvent(QKeyEvent* event) {
  const bool choose = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space;
  // Without a callback or a current row, the key falls through to the base class and keeps its
  // default behaviour.
  if (choose && choose_ && currentIndex().isValid()) {
    choose_(currentIndex());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

void ListView::focusInEvent(QFocusEvent* event) {
  // Coming in from the keyboard, the first row becomes current so the ring shows where we are.
  if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
    setCurrentIndex(model()->index(0, 0));
  QListView::focusInEvent(event);
}

RowDelegate::RowDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), rowHeight_};
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  Row row;
  row.hovered = option.state.testFlag(QStyle::State_MouseOver);
  row.selected = option.state.testFlag(QStyle::State_Selected);
  row.focused = option.state.testFlag(QStyle::State_HasFocus);
  // Shrinks the row by half a pixel at each side and by half of kRowInset at top and bottom, so
  // the boxes of neighbouring rows sit kRowInset apart.
  const QRectF box = QRectF(option.rect).adjusted(0.5, kRowInset / 2.0, -0.5, -kRowInset / 2.0);
  const double radius = metrics().radiusButton;
  // Selected wins over hovered: a faint accent fill replaces the field colour.
  if (row.hovered || row.selected) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(row.selected ? color(ColorRole::Accent, 0.1) : color(ColorRole::Field));
    painter->drawRoundedRect(box, radius, radius);
  }
  if (row.focused) {
    painter->setPen(QPen(color(ColorRole::Secondary, 0.8), 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
  }
  row.content = box.adjusted(kRowPaddingX, 0, -kRowPaddingX, 0);
  // The save and restore around this call keep a subclass's pen, brush or font changes from
  // leaking into the next row.
  paintRow(*painter, row, index);
  painter->restore();
}

void paintRowTexts(QPainter& painter, const QRectF& rect, const QString& title,
                   const QString& subtitle) {
  painter.save();
  const QFont titleFont = ui::font(TextStyle::Heading);
  const QFont subtitleFont = ui::font(TextStyle::Muted);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics subtitleMetrics(subtitleFont);
  const int gap = 2;
  // Example: a title 20 high, a subtitle 16 high and the gap of 2 make a 38-high block, which in a
  // 48-high rect starts 5 below the top. An empty subtitle centres the title alone.
  const int height =
      titleMetrics.height() + (subtitle.isEmpty() ? 0 : gap + subtitleMetrics.height());
  const double top = rect.top() + (rect.height() - height) / 2;
  const int width = int(rect.width());
  painter.setFont(titleFont);
  painter.setPen(color(ColorRole::Text));
  painter.drawText(QRectF(rect.left(), top, rect.width(), titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(title, Qt::ElideRight, width));
  if (!subtitle.isEmpty()) {
    painter.setFont(subtitleFont);
    painter.setPen(color(ColorRole::Muted));
    painter.drawText(QRectF(rect.left(), top + titleMetrics.height() + gap, rect.width(),
                            subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(subtitle, Qt::ElideRight, width));
  }
  painter.restore();
}

}  // namespace vk::ui
