/*
 * Builds an item's bottom sheet and its stock in/out dialog. itemMovements merges the ledger's
 * stock moves for the item with every bill line that names it, MovementsModel holds those rows,
 * and MovementDelegate paints them. The ItemSheet constructor builds the widgets and then calls
 * refresh, which runs again each time the ledger's observers fire, so the name, stock on hand,
 * button visibility and list follow the store. The action buttons open showStockDialog or the item
 * form, or delete the item with an undo notice. The stock dialog writes an adjustStock movement
 * only for a positive, finite quantity.
 */
#include "ui/screens/item_sheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/base/text.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/item_form.h"
#include "ui/screens/item_texts.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The panel's height as a fraction of the sheet widget's own height, used by place: an
// 800-pixel-high sheet gives a 600-pixel panel.
constexpr double kSheetHeight = 0.75;  // of the window
constexpr int kRowHeight = 60;
constexpr double kBadgeSize = 36;
constexpr double kBadgeIcon = 20;
constexpr double kInStockSize = 26;
constexpr int kButtonIconSize = 18;

// Only the type "sale" counts as stock going out in itemMovements; a line on a bill of any other
// type keeps its quantity's sign.
bool isSale(const Rec& bill) {
  return bill.s(keys::type) == "sale";
}

// The variant string goes into the button's "variant" property. An icon is drawn in the Window
// colour on "primary" buttons and in the Text colour on all others, so it matches the button's
// label.
QPushButton* actionButton(const QString& text, const char* objectName, const char* variant,
                          std::optional<Icon> icon, QWidget* parent) {
  auto* button = named(new QPushButton(text, parent), objectName, text);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setCursor(Qt::PointingHandCursor);
  if (icon) {
    // A little room between the symbol and the words.
    button->setText(QStringLiteral(" ") + text);
    const ColorRole ink = QByteArray(variant) == "primary" ? ColorRole::Window : ColorRole::Text;
    button->setIcon(makeIcon(*icon, color(ink), kButtonIconSize));
    button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
  }
  return button;
}

}  // namespace

// --- Movements ----------------------------------------------------------------------------------

std::vector<Movement> itemMovements(Ledger& ledger, std::string_view itemUid) {
  // Stock moves are pushed first and bill lines after them; stable_sort keeps that order among
  // rows that share a date.
  std::vector<Movement> rows;
  for (const Rec* move : ledger.stockMoves(itemUid)) {
    const std::string note = move->s(keys::note);
    // The note becomes the row title, and an empty note falls back to the translated "Stock
    // adjusted". The move's stored qty is used with its own sign.
    rows.push_back({note.empty() ? tq("Stock adjusted") : qs(note), move->s(keys::date),
                    numberOf(move->data, keys::qty)});
  }
  // Each step of the lookup (lines present, an array, each line an object, an item field that is a
  // string) skips the bill or line quietly when it fails, so malformed bills add no rows and raise
  // no error.
  for (const Rec* bill : ledger.bills()) {
    const Value* lines = bill->data.find(keys::lines);
    const Array* list = lines ? lines->array() : nullptr;
    if (!list) continue;
    for (const Value& line : *list) {
      const Object* fields = line.object();
      const Value* item = fields ? fields->find(keys::item) : nullptr;
      const std::string* named = item ? item->string() : nullptr;
      if (!named || *named != itemUid) continue;
      const double qty = numberOf(*fields, keys::qty);
      // The bill number is the title. A sale line of 3 becomes −3, while a line of 3 on any other
      // bill stays +3.
      rows.push_back({qs(bill->s(keys::no)), bill->s(keys::date), isSale(*bill) ? -qty : qty});
    }
  }
  // The date text is compared with >, so "2024-03-05" sorts ahead of "2024-03-04".
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Movement& a, const Movement& b) { return a.date > b.date; });
  return rows;
}

MovementsModel::MovementsModel(QObject* parent) : QAbstractListModel(parent) {}

// All rows are replaced inside one reset, so attached views drop their current index. today_ is
// stored for the day labels that data() builds.
void MovementsModel::setMovements(std::vector<Movement> movements, Date today) {
  beginResetModel();
  rows_ = std::move(movements);
  today_ = today;
  endResetModel();
}

int MovementsModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows.
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant MovementsModel::data(const QModelIndex& index, int role) const {
  // Rejects indexes that are out of range, for example ones held from before a reset.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Movement& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.title;
    case Qt::AccessibleTextRole:
      // Screen readers get the title, day and signed quantity in one string, such as "INV-12,
      // Today, −2".
      return row.title + QStringLiteral(", ") + qs(dayLabel(row.date, today_)) +
             QStringLiteral(", ") + signedQuantity(row.qty);
    case QuantityRole:
      return row.qty;
    case QuantityTextRole:
      return signedQuantity(row.qty);
    case DayRole:
      return qs(dayLabel(row.date, today_));
    default:
      return {};
  }
}

MovementDelegate::MovementDelegate(QObject* parent) : RowDelegate(kRowHeight, parent) {}

void MovementDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  // A quantity of exactly 0 counts as into the stock, so it gets the in tint and the in arrow.
  const bool in = index.data(MovementsModel::QuantityRole).toDouble() >= 0;
  const QColor tint = color(in ? ColorRole::MoneyIn : ColorRole::MoneyOut);
  const QRectF box = row.content;
  // A circle kBadgeSize across at the content's left edge, centred vertically in the row.
  const QRectF badge(box.left(), box.center().y() - kBadgeSize / 2, kBadgeSize, kBadgeSize);
  painter.setPen(QPen(over(color(ColorRole::Surface), tint, 0.4), 1));
  painter.setBrush(over(color(ColorRole::Surface), tint, 0.12));
  painter.drawEllipse(badge);
  // save/restore limit the translation to the icon, so the text below is drawn in the row's own
  // coordinates.
  painter.save();
  painter.translate(badge.center() - QPointF(kBadgeIcon / 2, kBadgeIcon / 2));
  paintIcon(painter, in ? Icon::StockIn : Icon::StockOut, tint, kBadgeIcon);
  painter.restore();

  // The quantity is measured first, so the title and day get whatever width is left: from 12
  // pixels right of the badge to 12 pixels left of the quantity.
  const QString quantity = index.data(MovementsModel::QuantityTextRole).toString();
  const QFont amountFont = font(TextStyle::Amount);
  const double quantityWidth = QFontMetrics(amountFont).horizontalAdvance(quantity);
  painter.setFont(amountFont);
  painter.setPen(tint);
  painter.drawText(QRectF(box.right() - quantityWidth, box.top(), quantityWidth, box.height()),
                   Qt::AlignRight | Qt::AlignVCenter, quantity);
  const double textLeft = badge.right() + 12;
  paintRowTexts(
      painter,
      QRectF(textLeft, box.top(), box.right() - quantityWidth - 12 - textLeft, box.height()),
      index.data(Qt::DisplayRole).toString(), index.data(MovementsModel::DayRole).toString());
}

// --- ItemSheet ----------------------------------------------------------------------------------

ItemSheet::ItemSheet(Services& services, std::string itemUid)
    : services_(services),
      uid_(std::move(itemUid)),
      content_(new QWidget(panel())),
      model_(new MovementsModel(this)) {
  setObjectName(QStringLiteral("itemSheet"));
  content_->setObjectName(QStringLiteral("itemSheetContent"));
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  name_ = styledLabel(QString(), TextStyle::Title, content_);
  name_->setObjectName(QStringLiteral("itemName"));
  name_->setWordWrap(true);
  layout->addWidget(name_);
  inStock_ = new QLabel(content_);
  inStock_->setObjectName(QStringLiteral("inStock"));
  setGlowText(inStock_, color(ColorRole::MoneyIn), kInStockSize);
  layout->addWidget(inStock_);
  layout->addWidget(buildActions(content_));

  auto* divider = new QFrame(content_);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  divider->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(color(ColorRole::Outline).name()));
  layout->addWidget(divider);

  // Holds both the list and the "No stock movements yet." label; refresh decides which one is
  // shown.
  movementsBox_ = new QStackedWidget(content_);
  list_ = named(new ListView(movementsBox_), "movementList", tq("Stock movements"));
  list_->setModel(model_);
  list_->setItemDelegate(new MovementDelegate(list_));
  list_->viewport()->setCursor(Qt::ArrowCursor);  // rows only show; nothing opens from them
  movementsBox_->addWidget(list_);
  none_ = styledLabel(tq("No stock movements yet."), TextStyle::Muted, movementsBox_);
  none_->setObjectName(QStringLiteral("noMovements"));
  none_->setAlignment(Qt::AlignCenter);
  movementsBox_->addWidget(none_);
  // Stretch 1 lets the movements take all the height that the name, stock line and buttons leave
  // free.
  layout->addWidget(movementsBox_, 1);
  body()->addWidget(content_, 1);

  // Filling the sheet here means it opens with content, before any ledger notification has
  // arrived.
  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

QWidget* ItemSheet::buildActions(QWidget* parent) {
  auto* actions = new QWidget(parent);
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(metrics().smallGap);
  // The stock buttons pass only the uid. showStockDialog checks again that the item exists and
  // that writing is allowed.
  stockIn_ = actionButton(tq("Stock in"), "stockInButton", "primary", Icon::StockIn, actions);
  stockOut_ = actionButton(tq("Stock out"), "stockOutButton", "", Icon::StockOut, actions);
  edit_ = actionButton(tq("Edit"), "editItemButton", "", std::nullopt, actions);
  delete_ = actionButton(tq("Delete"), "deleteItemButton", "danger", std::nullopt, actions);
  connect(stockIn_, &QPushButton::clicked, this,
          [this] { showStockDialog(this, services_, uid_, StockDirection::In); });
  connect(stockOut_, &QPushButton::clicked, this,
          [this] { showStockDialog(this, services_, uid_, StockDirection::Out); });
  // canWrite is checked again at the moment of the click, not only when refresh set the button's
  // visibility. No done callback is given; the ledger's observers refresh this sheet after a save.
  connect(edit_, &QPushButton::clicked, this, [this] {
    if (services_.ledger().canWrite()) showItemForm(this, services_, ItemFormRequest{uid_, {}, {}});
  });
  connect(delete_, &QPushButton::clicked, this, [this] { deleteItem(); });
  row->addWidget(stockIn_);
  row->addWidget(stockOut_);
  row->addWidget(edit_);
  // The stretch pushes Delete to the far right, away from the other three buttons.
  row->addStretch();
  row->addWidget(delete_);
  return actions;
}

void ItemSheet::refresh() {
  Ledger& ledger = services_.ledger();
  const Rec* item = ledger.get(uid_);
  // A missing record, a deleted one, or a record of another kind all hide the content.
  const bool live = item && !item->del && item->k == "item";
  content_->setVisible(live);
  if (!live) {
    // The model is emptied too, so rows from the item's earlier state do not linger behind the
    // hidden content.
    model_->setMovements({}, ledger.today());
    setAccessibleName(QString());
    return;
  }
  const QString name = qs(item->s(keys::name));
  name_->setText(name);
  setAccessibleName(name);
  // For example "In stock: 12 pcs"; unitOf falls back to "pcs" when the item has no unit.
  inStock_->setText(tq("In stock") + QStringLiteral(": ") +
                    quantityWithUnit(ledger.stockOnHand(uid_), unitOf(*item)));
  const bool write = ledger.canWrite();
  stockIn_->setVisible(write);
  stockOut_->setVisible(write);
  edit_->setVisible(write);
  // Delete follows canDelete on its own, so a user who may write but not delete sees the three
  // other buttons only.
  delete_->setVisible(ledger.canDelete());

  // The highlight is kept by row position, not by movement. If the new list is shorter than that
  // position, no row is set.
  const int current = list_->currentIndex().row();
  model_->setMovements(itemMovements(ledger, uid_), ledger.today());
  if (current >= 0 && current < model_->rowCount())
    list_->setCurrentIndex(model_->index(current, 0));
  // The static_cast gives both branches of the conditional one type.
  movementsBox_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(list_) : none_);
}

void ItemSheet::deleteItem() {
  Ledger& ledger = services_.ledger();
  // Checked again at click time, as Edit is. deleteRecord returns the undo action that the notice
  // offers.
  if (!ledger.canDelete()) return;
  UndoAction undo = ledger.deleteRecord(uid_);
  // The frame is looked up before dismiss, and the notice appears only when a frame was found.
  Frame* frame = Frame::of(this);
  dismiss();
  if (frame) showUndoNotice(frame, tq("Item deleted"), std::move(undo));
}

// progress runs from 0 (the panel's top at the bottom edge, out of view) to 1 (fully raised). For
// a height of 800, h is 600, and at progress 0.5 the top sits at 500. The width is capped at
// sheetMaxWidth and centred.
void ItemSheet::place(double progress) {
  const int w = std::min(width(), metrics().sheetMaxWidth);
  const int h = int(height() * kSheetHeight);
  panel()->setGeometry((width() - w) / 2, height() - int(h * progress), w, h);
}

ItemSheet* showItemSheet(QWidget* from, Services& services, const std::string& itemUid) {
  auto* sheet = new ItemSheet(services, itemUid);
  sheet->open(from);
  return sheet;
}

// --- Stock in and out ---------------------------------------------------------------------------

void showStockDialog(QWidget* from, Services& services, const std::string& itemUid,
                     StockDirection direction) {
  Ledger& ledger = services.ledger();
  const Rec* item = ledger.get(itemUid);
  // A missing or deleted item, or a user without write access, means no dialog opens at all.
  if (!item || item->del || !ledger.canWrite()) return;
  const bool in = direction == StockDirection::In;
  auto* dialog = new Dialog(tq(in ? "Stock in" : "Stock out"));
  dialog->setObjectName(in ? QStringLiteral("stockInDialog") : QStringLiteral("stockOutDialog"));
  QWidget* panel = dialog->panel();
  // The caption names the item's unit, for example "Quantity (kg)".
  const QString quantityCaption =
      tq("Quantity") + QStringLiteral(" (") + qs(unitOf(*item)) + QStringLiteral(")");
  QLineEdit* quantity = textField("stockQuantity", quantityCaption, Keyboard::Decimal, panel);
  const QString reasonCaption = tq("Reason (count, damage, own use…)");
  QLineEdit* reason = textField("stockReason", reasonCaption, Keyboard::Text, panel);
  dialog->body()->addWidget(new FormField(quantityCaption, quantity, panel));
  dialog->body()->addWidget(new FormField(reasonCaption, reason, panel));
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* save = dialog->addButton(tq("Save"), "saveButton", "primary");
  dialog->setSubmitButton(save);
  dialog->setInitialFocus(quantity);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  // The ledger is captured by reference and the uid by copy. Save closes the dialog whether or not
  // anything was recorded.
  QObject::connect(save, &QPushButton::clicked, dialog,
                   [dialog, quantity, reason, &ledger, uid = itemUid, in] {
                     // Only a number above 0 moves stock; 0, nothing or a word records nothing.
                     const auto typed = parseDouble(trimmed(toStd(quantity->text())));
                     // isfinite keeps infinities and NaN out of the ledger. Stock out with "2.5"
                     // and the reason "damage" records −2.5 with "damage" as the note, and
                     // canWrite is checked again at save time.
                     if (typed && std::isfinite(*typed) && *typed > 0 && ledger.canWrite())
                       ledger.adjustStock(uid, toStd(reason->text()), in ? *typed : -*typed);
                     dialog->dismiss();
                   });
  dialog->open(from);
}

}  // namespace vk::ui
