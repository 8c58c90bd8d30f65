/*
 * Turns the store's cash entries into what the cashbook shows for one day, and holds and paints
 * the two lists built from it. cashRowOf makes the display row of one entry, and cashDayOf walks
 * the book's cash entries once to gather the day's rows and totals, the balance in hand and the
 * month's spending per category. The two models keep their rows in a vector that setRows replaces
 * whole with a model reset, and they expose each field through a custom role. The delegates paint
 * only from those roles, so a caller computes a CashDay and hands its `entries` and `spending` to
 * the models.
 */
#include "ui/screens/cashbook_models.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <map>

#include "core/khata/entry_rules.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// Row heights are handed to RowDelegate by the delegate constructors; the badge and arrow sizes
// are the squares, in pixels, that CashRowDelegate paints.
constexpr int kCashRowHeight = 72;
constexpr int kSpendingRowHeight = 50;
constexpr int kBadgeSize = 38;
constexpr int kArrowSize = 20;
constexpr int kCardInset = 4;  // between the cards of neighbouring rows

// Empty parts are dropped before joining, so a missing piece leaves no doubled or dangling
// separator: {"Rent", "", "UPI"} gives "Rent · UPI", and all-empty parts give an empty string.
QString joined(const QStringList& parts, const QString& separator = QStringLiteral(" · ")) {
  QStringList shown;
  for (const QString& part : parts)
    if (!part.isEmpty()) shown << part;
  return shown.join(separator);
}

}  // namespace

// The amount is formatted in the currency of the entry's own book, through the ledger's amountOf,
// with no sign; the direction travels separately in `type`.
CashRow cashRowOf(const Ledger& ledger, const Rec& entry) {
  const std::string type = entry.s(keys::type);
  const std::string category = entry.s(keys::category);
  const std::string mode = entry.s(keys::mode);
  QString title = qs(entry.s(keys::note));
  // The note is shown as written, while the category goes through tq; with no note and category
  // "Rent", both title and subtitle begin with the translated "Rent".
  if (title.isEmpty()) title = category.empty() ? QString() : tq(category);
  // Every type other than "in" falls back to the "Cash out" title.
  if (title.isEmpty()) title = type == "in" ? tq("Cash in") : tq("Cash out");
  const QString subtitle = joined({category.empty() ? QString() : tq(category),
                                   mode.empty() ? QString() : tq(modeLabel(mode))});
  return {qs(entry.uid), title,
          subtitle,      qs(money(ledger.amountOf(entry), ledger.currencyFor(entry.book))),
          qs(type),      qs(entry.s(keys::bill))};
}

CashDay cashDayOf(const Ledger& ledger, Date day) {
  CashDay result;
  const std::string date = ymd(day);
  // The first seven characters of the day's ymd string; any entry whose date starts with them
  // counts toward the month's spending, including days after `day`.
  const std::string month = date.substr(0, 7);
  std::map<std::string, std::int64_t> byCategory;
  const std::vector<const Rec*> entries = ledger.cashEntries();
  // Walking the list backwards reverses the store's order, which is what puts `result.entries`
  // newest first.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Rec& entry = **it;
    const std::string entryDate = entry.s(keys::date);
    const bool onTheDay = entryDate == date;
    if (!onTheDay && !entryDate.starts_with(month)) continue;
    const std::string type = entry.s(keys::type);
    const std::int64_t amount = ledger.amountOf(entry);
    if (onTheDay) {
      result.entries.push_back(cashRowOf(ledger, entry));
      (type == "in" ? result.cashIn : result.cashOut) += amount;
    }
    // Only type "out" counts as spending, so another non-"in" type adds to cashOut but never to
    // the month's categories.
    if (type == "out") {
      // Spending without a category counts as "Other".
      std::string category = entry.s(keys::category);
      if (category.empty()) category = "Other";
      byCategory[category] += amount;
      result.spentThisMonth += amount;
    }
  }
  // The ledger works out the closing balance from the same entry list that was walked above.
  result.inHand = ledger.cashBalance(day, entries);
  const Currency& currency = ledger.currency();
  // byCategory is a std::map, so rows come out in ascending order of the untranslated key before
  // sorting; share is the category's part of the month, e.g. Rent 5000 and Food 3000 give 0.625
  // and 0.375, and 0 when nothing was spent.
  for (const auto& [category, sum] : byCategory)
    result.spending.push_back(
        {tq(category), sum, qs(money(sum, currency)),
         result.spentThisMonth > 0 ? double(sum) / double(result.spentThisMonth) : 0.0});
  // Largest first; equal sums keep the order of their English names, so it never wavers.
  std::stable_sort(result.spending.begin(), result.spending.end(),
                   [](const SpendingRow& a, const SpendingRow& b) { return a.sum > b.sum; });
  return result;
}

// --- CashEntriesModel ----------------------------------------------------------------------------

CashEntriesModel::CashEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

// The reset makes attached views drop every row and read the new ones; the vector is moved in, not
// merged.
void CashEntriesModel::setRows(std::vector<CashRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// A linear scan that returns the first match.
int CashEntriesModel::rowOf(const QString& uid) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].uid == uid) return int(i);
  return -1;
}

int CashEntriesModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has children.
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CashEntriesModel::data(const QModelIndex& index, int role) const {
  // An invalid or out-of-range index yields an empty QVariant, which also keeps the `.at` below
  // from throwing.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const CashRow& row = rows_.at(std::size_t(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return row.title;
    case Qt::AccessibleTextRole:
      // Read as one line: "Shop rent, Rent · UPI, Cash out ₹5,000.00".
      return joined({row.title, row.subtitle,
                     (row.type == QStringLiteral("in") ? tq("Cash in") : tq("Cash out")) +
                         QStringLiteral(" ") + row.amount},
                    QStringLiteral(", "));
    case UidRole:
      return row.uid;
    case SubtitleRole:
      return row.subtitle;
    case AmountRole:
      return row.amount;
    case IncomingRole:
      // True only for "in"; the delegate picks its colour and arrow from this.
      return row.type == QStringLiteral("in");
    case BillRole:
      return row.bill;
    default:
      return {};
  }
}

// --- CashRowDelegate -----------------------------------------------------------------------------

CashRowDelegate::CashRowDelegate(QObject* parent) : RowDelegate(kCashRowHeight, parent) {}

// Paints a card wider than the content by 8 on each side and inset vertically by kCardInset, with
// an accent border when hovered or selected and a second outline when focused. Inside it the badge
// sits left, the amount is right-aligned at its measured width, and the title and subtitle fill
// what lies between.
void CashRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const bool incoming = index.data(CashEntriesModel::IncomingRole).toBool();
  const ColorRole tone = incoming ? ColorRole::MoneyIn : ColorRole::MoneyOut;
  const double radius = metrics().radiusButton;

  // The card: the row's whole width, a little apart from its neighbours.
  const QRectF card = row.content.adjusted(-8, kCardInset, 8, -kCardInset);
  PanelDecoration look = hudPanel(
      0, row.hovered || row.selected ? color(ColorRole::Accent) : color(ColorRole::Outline));
  look.radius = radius;
  paintPanel(painter, card, look);
  if (row.focused) {
    painter.setPen(QPen(color(ColorRole::Secondary, 0.85), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, radius, radius);
  }

  const QRectF inside = card.adjusted(metrics().gap, 0, -metrics().gap - 4, 0);
  const QRectF badge(inside.left(), inside.center().y() - kBadgeSize / 2.0, kBadgeSize, kBadgeSize);
  painter.setPen(QPen(color(tone, 0.45), 1));
  painter.setBrush(color(tone, 0.14));
  painter.drawEllipse(badge);
  painter.save();
  painter.translate(badge.center() - QPointF(kArrowSize / 2.0, kArrowSize / 2.0));
  paintIcon(painter, incoming ? Icon::ArrowDownLeft : Icon::ArrowUpRight, color(tone), kArrowSize);
  painter.restore();

  const QString amount = index.data(CashEntriesModel::AmountRole).toString();
  const QFont amountFont = ui::font(TextStyle::Amount);
  // The amount's exact width is measured so both its own rectangle and the text area beside it can
  // be sized from it.
  const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
  painter.setFont(amountFont);
  painter.setPen(color(tone));
  painter.drawText(
      QRectF(inside.right() - amountWidth, inside.top(), amountWidth + 1, inside.height()),
      Qt::AlignRight | Qt::AlignVCenter, amount);

  const double textLeft = badge.right() + metrics().gap;
  // The text area ends 16 px before the amount: its width is inside.right() − amountWidth − 16 −
  // textLeft.
  paintRowTexts(
      painter,
      QRectF(textLeft, inside.top(), inside.right() - amountWidth - 16 - textLeft, inside.height()),
      index.data(Qt::DisplayRole).toString(),
      index.data(CashEntriesModel::SubtitleRole).toString());
}

// --- SpendingModel -------------------------------------------------------------------------------

SpendingModel::SpendingModel(QObject* parent) : QAbstractListModel(parent) {}

void SpendingModel::setRows(std::vector<SpendingRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int SpendingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant SpendingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const SpendingRow& row = rows_.at(std::size_t(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return row.category;
    case Qt::AccessibleTextRole:
      return row.category + QStringLiteral(", ") + row.amount;
    case AmountRole:
      return row.amount;
    case ShareRole:
      return row.share;
    default:
      return {};
  }
}

// --- SpendingDelegate ----------------------------------------------------------------------------

SpendingDelegate::SpendingDelegate(QObject* parent) : RowDelegate(kSpendingRowHeight, parent) {}

// Stacks a name-and-amount line over a progress bar, the pair centred vertically in the row.
void SpendingDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QRectF box = row.content;
  const QFont nameFont = ui::font(TextStyle::Body);
  const QFont amountFont = ui::font(TextStyle::Amount);
  const int lineHeight =
      std::max(QFontMetrics(nameFont).height(), QFontMetrics(amountFont).height());
  // The line, a 6 px gap and the bar are centred together; with a 50 px box, a 20 px line and a 4
  // px bar, top sits (50 − 20 − 6 − 4) / 2 = 10 px down.
  const double top = box.top() + (box.height() - lineHeight - 6 - kProgressBarHeight) / 2;
  const QRectF line(box.left(), top, box.width(), lineHeight);
  const QString amount = index.data(SpendingModel::AmountRole).toString();
  const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
  painter.setFont(amountFont);
  painter.setPen(color(ColorRole::Text));
  painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, amount);
  painter.setFont(nameFont);
  const QString name = QFontMetrics(nameFont).elidedText(
      index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(box.width()) - amountWidth - 16);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, name);
  // The bar fills by the category's share of the month, 0 to 1.
  paintProgress(painter, QRectF(box.left(), line.bottom() + 6, box.width(), kProgressBarHeight),
                index.data(SpendingModel::ShareRole).toDouble(), color(ColorRole::MoneyOut));
}

}  // namespace vk::ui
