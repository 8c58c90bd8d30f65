/*
 * Turns the ledger's items into cached rows once per reload and keeps shown_ as the indexes of the
 * rows that pass the current query and low-stock switch. The view sees only shown_: rowCount, data
 * and rowOf all translate through it, and both reload and setFilter rebuild it inside a model
 * reset. The delegate reads the low flag, the on-hand text and the details back through the roles
 * to paint each card.
 */
#include "ui/screens/stock_list_model.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/screens/item_texts.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/gst_rate_box.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr int kRowHeight = 70;
constexpr double kRowPaddingX = 10;  // the row delegate's padding around the content
constexpr double kBadgeSize = 42;
constexpr double kBadgeIcon = 24;
constexpr double kBadgeRadius = 12;
constexpr double kTextGap = 14;
constexpr const char* kSeparator = " · ";

// The line under the name. The labels GST, HSN and the barcode mark are fixed texts.
QString detailsOf(const Rec& item, const Currency& currency) {
  // Only the price part is always present; the GST, HSN and barcode parts join it only when set,
  // so a bare item shows just "Sale price ₹…".
  QStringList parts;
  parts << tq("Sale price") + QStringLiteral(" ") +
               qs(money(toMinor(item.data.find(keys::rate), currency.decimals), currency));
  const double gst = numberOf(item.data, "gst");
  // A zero or negative GST rate leaves the part out.
  if (gst > 0) parts << QStringLiteral("GST ") + rateText(gst) + QStringLiteral("%");
  const std::string hsn = item.s("hsn");
  if (!hsn.empty()) parts << QStringLiteral("HSN ") + qs(hsn);
  const std::string barcode = item.s(keys::barcode);
  if (!barcode.empty()) parts << QStringLiteral("\u25AE ") + qs(barcode);
  return parts.join(QString::fromUtf8(kSeparator));
}

}  // namespace

// --- StockListModel -----------------------------------------------------------------------------

StockListModel::StockListModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {}

void StockListModel::reload() {
  // One reset covers both the rebuild of all_ and the refiltering, so a view never sees all_ and
  // shown_ out of step.
  beginResetModel();
  all_.clear();
  const Currency& currency = ledger_.currency();
  const std::vector<const Rec*> items = ledger_.items();
  all_.reserve(items.size());
  for (const Rec* item : items) {
    Row row;
    row.uid = qs(item->uid);
    row.name = qs(item->s(keys::name));
    // Lowered once here, so each keystroke's filter does not lower every name again.
    row.lowerName = row.name.toLower();
    row.barcode = qs(item->s(keys::barcode));
    row.details = detailsOf(*item, currency);
    row.onHand = quantityWithUnit(ledger_.stockOnHand(item->uid), unitOf(*item));
    row.low = ledger_.isLowStock(*item);
    all_.push_back(std::move(row));
  }
  // The query and switch from the last setFilter still apply, so a reload after a store change
  // keeps the same filtered view.
  applyFilter();
  endResetModel();
}

void StockListModel::setFilter(const QString& query, bool lowOnly) {
  // An unchanged query and switch return early, since a model reset would also drop the view's
  // current index.
  if (query == query_ && lowOnly == lowOnly_) return;
  beginResetModel();
  query_ = query;
  lowerQuery_ = query.toLower();
  lowOnly_ = lowOnly;
  applyFilter();
  endResetModel();
}

bool StockListModel::shows(const Row& row) const {
  if (lowOnly_ && !row.low) return false;
  // The name match ignores case, the barcode match does not: the query "RICE" finds "Basmati rice"
  // and the barcode "X-RICE9", while "rice" finds that barcode only if it holds lower-case "rice".
  // An empty query passes every row the low switch lets through.
  return query_.isEmpty() || row.lowerName.contains(lowerQuery_) || row.barcode.contains(query_);
}

void StockListModel::applyFilter() {
  shown_.clear();
  for (int i = 0; i < int(all_.size()); ++i)
    if (shows(all_[std::size_t(i)])) shown_.push_back(i);
}

// Looks through all_, not shown_, so items hidden by the low-stock switch still count.
bool StockListModel::anyNameContains(const QString& text) const {
  const QString lower = text.toLower();
  for (const Row& row : all_)
    if (row.lowerName.contains(lower)) return true;
  return false;
}

// Linear search; the result is a position in shown_, the row number the view uses, not an index
// into all_.
int StockListModel::rowOf(const QString& uid) const {
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (all_[std::size_t(shown_[i])].uid == uid) return int(i);
  return -1;
}

int StockListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has children.
  return parent.isValid() ? 0 : int(shown_.size());
}

QVariant StockListModel::data(const QModelIndex& index, int role) const {
  // A stale index past the shown rows reads as no data.
  if (!index.isValid() || index.row() >= int(shown_.size())) return {};
  const Row& row = all_[std::size_t(shown_[std::size_t(index.row())])];
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case Qt::AccessibleTextRole: {
      // For example "Rice, 12 pcs, Low stock, Sale price ₹120.00" for the screen reader.
      QString sentence = row.name + QStringLiteral(", ") + row.onHand;
      if (row.low) sentence += QStringLiteral(", ") + tq("Low stock");
      return sentence + QStringLiteral(", ") + row.details;
    }
    case UidRole:
      return row.uid;
    case DetailsRole:
      return row.details;
    case OnHandRole:
      return row.onHand;
    case LowRole:
      return row.low;
    default:
      return {};
  }
}

// --- StockRowDelegate ---------------------------------------------------------------------------

StockRowDelegate::StockRowDelegate(QObject* parent) : RowDelegate(kRowHeight, parent) {}

void StockRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const bool low = index.data(StockListModel::LowRole).toBool();
  const QColor tint = color(low ? ColorRole::MoneyOut : ColorRole::Accent);
  // The card covers the whole row (the view spaces the rows), with the row's own corners, so the
  // hover fill painted below it never shows; it lights up by its border instead.
  const double radius = metrics().radiusButton;
  // Widened by the row padding on both sides so the card spans the whole row.
  const QRectF card = row.content.adjusted(-kRowPaddingX, 0, kRowPaddingX, 0);
  PanelDecoration look = hudPanel(0, row.selected ? color(ColorRole::Accent) : tint);
  // Selected beats hovered, which beats the plain outline.
  look.border = row.selected  ? color(ColorRole::Accent, 0.7)
                : row.hovered ? color(ColorRole::Accent, 0.5)
                              : color(ColorRole::Outline);
  look.radius = radius;
  paintPanel(painter, card, look);
  if (row.focused) {
    painter.setPen(QPen(color(ColorRole::Secondary, 0.9), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by 1 px with the radius cut by 1 so the 2 px focus ring stays inside the card's
    // border.
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }

  // 14 px in from the left and 18 px in from the right of the card.
  const QRectF inner = card.adjusted(14, 0, -18, 0);
  const QRectF badge(inner.left(), inner.center().y() - kBadgeSize / 2, kBadgeSize, kBadgeSize);
  painter.setPen(QPen(over(color(ColorRole::Surface), tint, 0.45), 1));
  painter.setBrush(over(color(ColorRole::Surface), tint, 0.14));
  painter.drawRoundedRect(badge, kBadgeRadius, kBadgeRadius);
  // save and restore keep the translation from shifting the texts painted after the icon.
  painter.save();
  painter.translate(badge.center() - QPointF(kBadgeIcon / 2, kBadgeIcon / 2));
  paintIcon(painter, Icon::Item, tint, kBadgeIcon);
  painter.restore();

  // The stock at the right, as wide as it needs.
  const QString onHand = index.data(StockListModel::OnHandRole).toString();
  const QString lowText = low ? tq("Low stock") : QString();
  const QFont amountFont = font(TextStyle::Amount);
  const QFont smallFont = font(TextStyle::Small);
  const QFontMetrics amountMetrics(amountFont);
  const QFontMetrics smallMetrics(smallFont);
  // When the item is not low, lowText is empty and the width is just that of the on-hand text.
  const double stockWidth =
      std::max(amountMetrics.horizontalAdvance(onHand), smallMetrics.horizontalAdvance(lowText));
  const double stockLeft = inner.right() - stockWidth;
  const int gap = 2;
  // With, say, a 20 px amount line, the 2 px gap and a 14 px small line, a low item's block is 36
  // px tall and centred in the row.
  const double stockHeight = amountMetrics.height() + (low ? gap + smallMetrics.height() : 0);
  const double stockTop = inner.center().y() - stockHeight / 2;
  painter.setFont(amountFont);
  painter.setPen(low ? color(ColorRole::MoneyOut) : color(ColorRole::Text));
  painter.drawText(QRectF(stockLeft, stockTop, stockWidth, amountMetrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, onHand);
  if (low) {
    painter.setFont(smallFont);
    painter.setPen(color(ColorRole::MoneyOut));
    painter.drawText(QRectF(stockLeft, stockTop + amountMetrics.height() + gap, stockWidth,
                            smallMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, lowText);
  }

  const double textLeft = badge.right() + kTextGap;
  // The name and details get the space between the badge and the stock column, with kTextGap on
  // each side.
  paintRowTexts(
      painter, QRectF(textLeft, inner.top(), stockLeft - kTextGap - textLeft, inner.height()),
      index.data(Qt::DisplayRole).toString(), index.data(StockListModel::DetailsRole).toString());
}

}  // namespace vk::ui
