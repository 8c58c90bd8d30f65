/*
 * Shows GST bills that are still waiting as a list and paints each row. GstBillsModel holds
 * WaitingBill values and a currency pointer. From them, data() derives a title, a subtitle and an
 * accessible sentence; the subtitle is the formatted total when the bill is ready, else its first
 * problem. GstBillDelegate reads the ready flag, title and subtitle back through these roles. It
 * draws an icon, a one-line title and one or two subtitle lines, and centres the block vertically
 * in the row.
 */
#include "ui/screens/gst_bills_model.h"

#include <QPainter>
#include <QTextLayout>

#include "core/money/money.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Subtitle lines for a bill that is not ready; a ready bill's total takes one line.
constexpr int kSubtitleLines = 2;

QString billTitle(const WaitingBill& bill) {
  // A bill with no party is titled "Cash sale".
  return qs(bill.no) + QStringLiteral(" · ") +
         (bill.party.empty() ? tq("Cash sale") : qs(bill.party));
}

// The text in at most `lines` lines of the width, the last one cut with an ellipsis.
void paintWrapped(QPainter& painter, const QRectF& rect, const QString& text, int lines) {
  const QFontMetricsF metrics(painter.font());
  QTextLayout layout(text, painter.font());
  layout.beginLayout();
  double y = rect.top();
  for (int n = 0; n < lines; ++n) {
    QTextLine line = layout.createLine();
    // Stops when the text runs out, so a short text uses fewer lines than allowed.
    if (!line.isValid()) break;
    line.setLineWidth(rect.width());
    // On the last allowed line, all the remaining text is taken (-1) and then elided. A problem
    // that would need three lines thus shows two, the second ending in an ellipsis.
    const QString shown = text.mid(line.textStart(), n + 1 == lines ? -1 : line.textLength());
    painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shown.trimmed(), Qt::ElideRight, rect.width()));
    y += metrics.height();
  }
  layout.endLayout();
}

}  // namespace

GstBillsModel::GstBillsModel(QObject* parent)
    : QAbstractListModel(parent), currency_(&currencyOf("INR")) {}

void GstBillsModel::setBills(std::vector<WaitingBill> bills, const Currency& currency) {
  // The reset brackets the whole replacement, so attached views drop every old row and index.
  beginResetModel();
  bills_ = std::move(bills);
  currency_ = &currency;
  endResetModel();
}

int GstBillsModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: any valid parent has no children.
  return parent.isValid() ? 0 : int(bills_.size());
}

QVariant GstBillsModel::data(const QModelIndex& index, int role) const {
  // Indexes past the end get an empty value instead of reading outside bills_.
  if (!index.isValid() || index.row() >= int(bills_.size())) return {};
  const WaitingBill& bill = bills_[std::size_t(index.row())];
  const QString subtitle = bill.ready() ? qs(money(bill.total, *currency_)) : qs(bill.firstProblem);
  switch (role) {
    case Qt::DisplayRole:
      return billTitle(bill);
    case UidRole:
      return qs(bill.uid);
    case ReadyRole:
      return bill.ready();
    case SubtitleRole:
      return subtitle;
    case Qt::AccessibleTextRole:
      // Gives the title, then "ready, " and the total for a ready bill, or the title and the first
      // problem otherwise.
      return billTitle(bill) + QStringLiteral(", ") +
             (bill.ready() ? tq("ready") + QStringLiteral(", ") : QString()) + subtitle;
    default:
      return {};
  }
}

GstBillDelegate::GstBillDelegate(QObject* parent)
    : RowDelegate(metrics().listRowHeight + 8, parent) {}

void GstBillDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QRectF box = row.content;
  const bool ready = index.data(GstBillsModel::ReadyRole).toBool();
  const double icon = metrics().iconSize + 2;
  painter.save();
  // The icon is drawn at the origin after this translation, which centres it vertically: (height −
  // icon) / 2 from the top.
  painter.translate(box.left(), box.top() + (box.height() - icon) / 2);
  paintIcon(painter, ready ? Icon::Check : Icon::Warning,
            color(ready ? ColorRole::MoneyIn : ColorRole::Warning), icon);
  painter.restore();

  // The text column starts 14 pixels past the icon and takes the rest of the width.
  const QRectF texts(box.left() + icon + 14, box.top(), box.width() - icon - 14, box.height());
  const QFont titleFont = font(TextStyle::Heading);
  const QFont subtitleFont = font(TextStyle::Muted);
  const double titleHeight = QFontMetricsF(titleFont).height();
  const double lineHeight = QFontMetricsF(subtitleFont).height();
  const QString subtitle = index.data(GstBillsModel::SubtitleRole).toString();
  const int lines = ready ? 1 : kSubtitleLines;
  // The title, a 2-pixel gap and the subtitle lines make one block, centred in the row. With a
  // title of 20, lines of 16 and two lines, the block is 54; in a 60-high row it starts 3 down.
  const double height = titleHeight + 2 + lineHeight * lines;
  const double top = texts.top() + (texts.height() - height) / 2;

  painter.save();
  painter.setFont(titleFont);
  painter.setPen(color(ColorRole::Text));
  painter.drawText(QRectF(texts.left(), top, texts.width(), titleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideRight, texts.width()));
  painter.setFont(subtitleFont);
  // Green marks a ready bill's total; muted marks a problem.
  painter.setPen(color(ready ? ColorRole::MoneyIn : ColorRole::Muted));
  paintWrapped(painter,
               QRectF(texts.left(), top + titleHeight + 2, texts.width(), lineHeight * lines),
               subtitle, lines);
  painter.restore();
}

}  // namespace vk::ui
