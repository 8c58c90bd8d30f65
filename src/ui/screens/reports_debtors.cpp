/*
 * Turns the report's debtor list into display rows and paints each row. setDebtors formats every
 * debtor into text once, inside a model reset: uid, name, money and overdue label. After that,
 * data() only hands back those stored strings through its roles. The delegate reads the same
 * strings back through the roles and draws an avatar, a right-aligned balance, and a name with an
 * optional overdue line, centred together as one block.
 */
#include "ui/screens/reports_debtors.h"

#include <QFontMetricsF>
#include <QPainter>

#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/rec.h"
#include "ui/screens/khata_labels.h"
#include "ui/theme/theme.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

DebtorsModel::DebtorsModel(QObject* parent) : QAbstractListModel(parent) {}

// Replaces all rows at once between beginResetModel and endResetModel, so attached views drop
// their old indexes. Each debtor's party pointer is dereferenced, so it must not be null. A debtor
// with 0 or fewer overdue days gets an empty overdue text, which data() and the delegate both read
// as not late.
void DebtorsModel::setDebtors(const std::vector<Debtor>& debtors, const Currency& currency) {
  beginResetModel();
  rows_.clear();
  for (const Debtor& debtor : debtors)
    rows_.push_back({qs(debtor.party->uid), qs(debtor.party->s(keys::name)),
                     qs(money(debtor.balance, currency)),
                     debtor.overdueDays > 0 ? qs(overdueLabel(debtor.overdueDays)) : QString()});
  endResetModel();
}

// A flat list: only the invisible root has children.
int DebtorsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant DebtorsModel::data(const QModelIndex& index, int role) const {
  // An out-of-range row answers an empty QVariant rather than reading past rows_.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    // The spoken text joins name and balance, adding the overdue label only when there is one,
    // e.g. "name, ₹500.00, Overdue 12 days".
    case Qt::AccessibleTextRole: {
      QString sentence = row.name + QStringLiteral(", ") + row.balance;
      if (!row.overdue.isEmpty()) sentence += QStringLiteral(", ") + row.overdue;
      return sentence;
    }
    case UidRole:
      return row.uid;
    case BalanceRole:
      return row.balance;
    case OverdueRole:
      return row.overdue;
    default:
      return {};
  }
}

DebtorDelegate::DebtorDelegate(QObject* parent) : RowDelegate(metrics().listRowHeight, parent) {}

void DebtorDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QRectF box = row.content;
  const int avatar = metrics().avatarSize;
  const QString name = index.data(Qt::DisplayRole).toString();
  paintNameAvatar(painter, QRectF(box.left(), box.center().y() - avatar / 2.0, avatar, avatar),
                  name);

  // save and restore keep the font and pen changes below from reaching any painting done after
  // this row.
  painter.save();
  const QString balance = index.data(DebtorsModel::BalanceRole).toString();
  const QFont amountFont = ui::font(TextStyle::Amount);
  // The balance is measured first so the name column can stop short of it by the gap.
  const double balanceWidth = QFontMetricsF(amountFont).horizontalAdvance(balance);
  painter.setFont(amountFont);
  painter.setPen(color(ColorRole::MoneyIn));
  painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, balance);

  // The name, and below it the overdue line in red when the party is late.
  const QRectF texts(box.left() + avatar + 14, box.top(),
                     box.width() - avatar - 14 - balanceWidth - metrics().gap, box.height());
  const QString overdue = index.data(DebtorsModel::OverdueRole).toString();
  const QFont nameFont = ui::font(TextStyle::Heading);
  const QFont overdueFont = ui::font(TextStyle::Small);
  const QFontMetricsF nameMetrics(nameFont), overdueMetrics(overdueFont);
  // With an overdue line the block is the name height plus 2 plus the small line's height; without
  // one it is just the name. For example, a name of 20 and a line of 14 give 36.
  const double height =
      nameMetrics.height() + (overdue.isEmpty() ? 0 : 2 + overdueMetrics.height());
  // Centres the block vertically: in a 56-high row a 36-high block starts 10 below the top.
  const double top = texts.top() + (texts.height() - height) / 2;
  painter.setFont(nameFont);
  painter.setPen(color(ColorRole::Text));
  // The name is elided on the right so it never runs into the balance.
  painter.drawText(QRectF(texts.left(), top, texts.width(), nameMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(name, Qt::ElideRight, texts.width()));
  if (!overdue.isEmpty()) {
    painter.setFont(overdueFont);
    painter.setPen(color(ColorRole::MoneyOut));
    painter.drawText(QRectF(texts.left(), top + nameMetrics.height() + 2, texts.width(),
                            overdueMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, overdue);
  }
  painter.restore();
}

}  // namespace vk::ui
