/*
 * Turns a bill's line array into list rows and paints each row. setLines walks the array, skips
 * entries that are not objects, and caches each line's name, a summary picked by the model's style
 * and its formatted amount, together with the line's index in the array so a row can be traced
 * back to its entry. The delegate reads these through the custom roles: it measures and draws the
 * amount at the right first, then gives the name and summary the width left over, and in card mode
 * draws a rounded frame first. makeLinesView joins a model and a delegate into a view as tall as
 * its rows; after setLines changes the row count, fitLinesView resizes the view to match.
 */
#include "ui/screens/bill_lines_model.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/money/money.h"
#include "core/store/keys.h"
#include "ui/screens/bill_display.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {
constexpr int kRowHeight = 60;
constexpr int kCardHeight = 68;
constexpr int kCardGap = 3;      // more room between cards than between rows
constexpr int kRowPadding = 10;  // the row's own padding, which the card's edge takes back
constexpr int kAmountGap = 16;
}  // namespace

BillLinesModel::BillLinesModel(Style style, QObject* parent)
    : QAbstractListModel(parent), style_(style) {}

// The model is reset as a whole, so views re-read every row. Example: an array of [line,
// non-object, line] gives two rows with lineIndex 0 and 2.
void BillLinesModel::setLines(const Array& lines, const Currency& currency) {
  beginResetModel();
  rows_.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Object* line = lines[i].object();
    if (!line) continue;
    rows_.push_back({qs(textOf(*line, keys::name)),
                     style_ == Style::View ? lineSummaryForView(*line, currency)
                                           : lineSummaryForEditor(*line, currency),
                     qs(money(lineAmount(*line, currency), currency)), int(i)});
  }
  endResetModel();
}

int BillLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant BillLinesModel::data(const QModelIndex& index, int role) const {
  // A row past the cached rows gets an empty QVariant.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case Qt::AccessibleTextRole:
      // Joins name, summary and amount so a screen reader announces the whole row, not just the
      // name.
      return row.name + QStringLiteral(", ") + row.summary + QStringLiteral(", ") + row.amount;
    case SummaryRole:
      return row.summary;
    case AmountRole:
      return row.amount;
    case LineIndexRole:
      return row.lineIndex;
    default:
      return {};
  }
}

BillLineDelegate::BillLineDelegate(bool cards, QObject* parent)
    : RowDelegate(cards ? kCardHeight : kRowHeight, parent), cards_(cards) {}

void BillLineDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QString amount = index.data(BillLinesModel::AmountRole).toString();
  const QFont amountFont = font(TextStyle::Amount);
  const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
  const QRectF box = row.content;
  if (cards_) {
    // The negative horizontal padding pushes the card out past the content box by the row's
    // padding, and each vertical edge comes in by kCardGap (3), so neighbouring cards sit at least
    // 6 pixels apart.
    const QRectF card = box.adjusted(-kRowPadding, kCardGap, kRowPadding, -kCardGap);
    const double radius = metrics().radiusButton;
    painter.setPen(QPen(row.focused ? color(ColorRole::Secondary, 0.8) : color(ColorRole::Outline),
                        row.focused ? 1.5 : 1));
    // A hovered or selected card gets no fill, so whatever lies beneath shows through.
    painter.setBrush(row.hovered || row.selected ? QColor(Qt::transparent)
                                                 : color(ColorRole::Field, 0.7));
    painter.drawRoundedRect(card, radius, radius);
  }
  painter.setFont(amountFont);
  painter.setPen(color(ColorRole::Text));
  painter.drawText(QRectF(box.right() - amountWidth, box.top(), amountWidth, box.height()),
                   Qt::AlignRight | Qt::AlignVCenter, amount);
  // The texts get the width the amount leaves: with a 300-wide content box and an 80-wide amount,
  // name and summary get 300 − 80 − 16 = 204.
  paintRowTexts(
      painter, QRectF(box.left(), box.top(), box.width() - amountWidth - kAmountGap, box.height()),
      index.data(Qt::DisplayRole).toString(), index.data(BillLinesModel::SummaryRole).toString());
}

ListView* makeLinesView(BillLinesModel* model, bool cards, const char* objectName,
                        QWidget* parent) {
  auto* view = new ListView(parent);
  view->setObjectName(QString::fromLatin1(objectName));
  view->setModel(model);
  view->setItemDelegate(new BillLineDelegate(cards, view));
  // The view is sized to its rows, so it never needs its own scrollbar.
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fitLinesView(view);
  return view;
}

void fitLinesView(ListView* view) {
  view->fitRows(view->model()->rowCount());
}

}  // namespace vk::ui
