/*
 * Shows a collapsible panel of the party's bills and payments taken from a business summary
 * object. BusinessView receives the summary in setSummary, writes the shop and all-books dues into
 * the toggle's subtitle and passes the "items" array to BusinessItemsModel. The model turns each
 * item into title, subtitle, amount and a charge flag, keeping at most kMaxItems.
 * BusinessItemDelegate paints each row with an icon toned by the charge flag, the two texts and a
 * right-aligned amount. The toggle flips open_, and setOpen decides between the list and the
 * "none" label.
 */
#include "ui/screens/party_business_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/money/money.h"
#include "ui/screens/khata_labels.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"

namespace vk::ui {
namespace {

// Row height, icon side and amount column width, in pixels.
constexpr int kItemHeight = 56;
constexpr int kIconSize = 20;
constexpr int kAmountWidth = 130;

// A "bill" reads "Bill <ref>". A payment reads "Payment", or "Payment" plus the mode label when
// ref holds a mode. A "khata_sale" reads "Khata: <ref>", and any other type falls through to
// "Khata payment <ref>".
std::string titleOf(const Object& item) {
  const std::string type = textOf(item, "type");
  const std::string ref = textOf(item, "ref");
  if (type == "bill") return t("Bill") + " " + ref;
  if (type == "payment")
    return ref.empty() ? t("Payment") : t("Payment") + " " + paymentModeLabel(ref);
  if (type == "khata_sale") return t("Khata") + ": " + ref;
  return t("Khata payment") + " " + ref;
}

}  // namespace

// --- BusinessItemsModel ------------------------------------------------------------------------

BusinessItemsModel::BusinessItemsModel(QObject* parent) : QAbstractListModel(parent) {}

// The whole model is reset rather than rows inserted, since the list is rebuilt from scratch.
void BusinessItemsModel::setItems(const Array& items, const Currency& currency, Date today) {
  beginResetModel();
  rows_.clear();
  for (const Value& value : items) {
    // The cap counts only rows kept: entries that are not objects are skipped without using up a
    // place.
    if (int(rows_.size()) >= kMaxItems) break;
    const Object* item = value.object();
    if (!item) continue;
    const std::string type = textOf(*item, "type");
    // Amounts are converted to minor units with the currency's decimal count before money()
    // formats them.
    const std::int64_t due = toMinor(item->find("due"), currency.decimals);
    std::string subtitle = dayLabel(textOf(*item, "date"), today);
    // Only bills with a positive amount due get the due suffix after the day.
    if (type == "bill" && due > 0) subtitle += " · " + t("due") + " " + money(due, currency);
    rows_.push_back({qs(titleOf(*item)), qs(subtitle),
                     qs(money(toMinor(item->find("amount"), currency.decimals), currency)),
                     type == "bill" || type == "khata_sale"});
  }
  endResetModel();
}

int BusinessItemsModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant BusinessItemsModel::data(const QModelIndex& index, int role) const {
  // Rows past the end, for example after a reset, yield an empty value.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.title;
    case Qt::AccessibleTextRole:
      // Screen readers get the title, subtitle and amount in one string.
      return row.title + QStringLiteral(", ") + row.subtitle + QStringLiteral(", ") + row.amount;
    case SubtitleRole:
      return row.subtitle;
    case AmountRole:
      return row.amount;
    case ChargeRole:
      return row.charge;
    default:
      return {};
  }
}

// --- BusinessItemDelegate ------------------------------------------------------------------------

BusinessItemDelegate::BusinessItemDelegate(QObject* parent) : RowDelegate(kItemHeight, parent) {}

void BusinessItemDelegate::paintRow(QPainter& painter, const Row& row,
                                    const QModelIndex& index) const {
  const QRectF box = row.content;
  const bool charge = index.data(BusinessItemsModel::ChargeRole).toBool();
  const ColorRole tone = charge ? ColorRole::MoneyOut : ColorRole::MoneyIn;
  painter.save();
  // Centres the 20-pixel icon vertically by moving half its size above the row's centre; save and
  // restore keep the translation from shifting the text drawn next.
  painter.translate(box.left(), box.center().y() - kIconSize / 2.0);
  paintIcon(painter, charge ? Icon::Bills : Icon::Wallet, color(tone), kIconSize);
  painter.restore();
  const QRectF amount(box.right() - kAmountWidth, box.top(), kAmountWidth, box.height());
  painter.save();
  painter.setFont(ui::font(TextStyle::Amount));
  painter.setPen(color(ColorRole::Text));
  painter.drawText(amount, Qt::AlignRight | Qt::AlignVCenter,
                   index.data(BusinessItemsModel::AmountRole).toString());
  painter.restore();
  // For content from x 0 to 400: the texts start at 0+20+14 = 34, the amount column starts at
  // 400-130 = 270, so the texts get 270-8-34 = 228 pixels.
  const double left = box.left() + kIconSize + 14;
  paintRowTexts(painter, QRectF(left, box.top(), amount.left() - 8 - left, box.height()),
                index.data(Qt::DisplayRole).toString(),
                index.data(BusinessItemsModel::SubtitleRole).toString());
}

// --- BusinessView
// ---------------------------------------------------------------------------------

BusinessView::BusinessView(QWidget* parent) : HudPanel(parent, 0.35, color(ColorRole::Secondary)) {
  setObjectName(QStringLiteral("businessView"));
  setPadding(10);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().smallGap);

  toggle_ = new RowButton(this);
  toggle_->setObjectName(QStringLiteral("businessToggle"));
  auto* symbol = new QLabel(toggle_);
  symbol->setPixmap(
      iconPixmap(Icon::Shop, color(ColorRole::Secondary), metrics().iconSize, devicePixelRatioF()));
  toggle_->row()->addWidget(symbol);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = styledLabel(tq("From your ZURO business"), TextStyle::Heading, toggle_);
  texts->addWidget(title);
  subtitle_ = styledLabel(QString(), TextStyle::Muted, toggle_);
  subtitle_->setObjectName(QStringLiteral("businessSubtitle"));
  texts->addWidget(subtitle_);
  toggle_->row()->addLayout(texts, 1);
  chevron_ = new QLabel(toggle_);
  toggle_->row()->addWidget(chevron_);
  layout->addWidget(toggle_);

  model_ = new BusinessItemsModel(this);
  list_ = new ListView(this);
  list_->setObjectName(QStringLiteral("businessItems"));
  list_->setAccessibleName(tq("From your ZURO business"));
  list_->setModel(model_);
  list_->setItemDelegate(new BusinessItemDelegate(list_));
  // The list is sized to its rows, so a scroll bar would only take space.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(list_);
  none_ = styledLabel(tq("No shop bills or payments yet."), TextStyle::Muted, this);
  none_->setObjectName(QStringLiteral("businessNone"));
  layout->addWidget(none_);
  connect(toggle_, &QAbstractButton::clicked, this, [this] { setOpen(!open_); });
  // The panel starts closed.
  setOpen(false);
}

void BusinessView::setSummary(const Object& summary, const Currency& currency, Date today) {
  subtitle_->setText(qs(t("Shop bills due") + ": " +
                        money(toMinor(summary.find("due_shop"), currency.decimals), currency) +
                        " · " + t("All books") + ": " +
                        money(toMinor(summary.find("due_all"), currency.decimals), currency)));
  const Value* items = summary.find("items");
  // A missing or non-array "items" becomes an empty list, so an open panel shows the "none" label.
  model_->setItems(items && items->array() ? *items->array() : Array{}, currency, today);
  list_->fitRows(BusinessItemsModel::kMaxItems);
  toggle_->setAccessibleName(tq("From your ZURO business") + QStringLiteral(", ") +
                             subtitle_->text());
  // Reapplies the current state, because the row count that picks between list and label may have
  // changed.
  setOpen(open_);
}

void BusinessView::setOpen(bool open) {
  open_ = open;
  // The list shows only when open with rows, the label only when open without; when closed, both
  // are hidden.
  const bool any = model_->rowCount() > 0;
  list_->setVisible(open && any);
  none_->setVisible(open && !any);
  chevron_->setPixmap(iconPixmap(open ? Icon::ChevronUp : Icon::ChevronDown,
                                 color(ColorRole::Muted), metrics().iconSize, devicePixelRatioF()));
}

}  // namespace vk::ui
