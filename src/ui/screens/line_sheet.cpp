/*
 * Runs the bill editor's line sheet: an item field with live suggestions, fields for quantity,
 * rate, discount, GST and HSN, and a running total. ItemSuggestionsModel filters the ledger's
 * items by name or exact barcode. Choosing one goes through useItem, which fills the fields from
 * lineFromItem and links the line to the item's uid, and typing in the name drops that link.
 * line() gathers the fields into an Object; refreshLive prices it with calcLine, and confirm
 * validates it before passing it to the done callback. The item field's event filter turns Enter
 * and the arrow keys into choosing and stepping through suggestions.
 */
#include "ui/screens/line_sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/billing/bill_calc.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/bill_draft.h"
#include "ui/screens/item_form.h"
#include "ui/theme/theme.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/gst_rate_box.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr int kSuggestionHeight = 52;

// Bill-line field keys for discount, GST rate and HSN code, which line() writes and the
// constructor reads.
const Key kDisc{"disc"};
const Key kGst{"gst"};
const Key kHsn{"hsn"};

class SuggestionDelegate : public RowDelegate {
 public:
  explicit SuggestionDelegate(QObject* parent) : RowDelegate(kSuggestionHeight, parent) {}

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override {
    paintRowTexts(painter, row.content, index.data(Qt::DisplayRole).toString(),
                  index.data(ItemSuggestionsModel::SubtitleRole).toString());
  }
};

// Both the main Return key and the keypad Enter count.
bool isEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// --- ItemSuggestionsModel ------------------------------------------------------------------------

ItemSuggestionsModel::ItemSuggestionsModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {}

// An empty query gives no rows. An item matches when its name contains the query, ignoring case,
// or when its barcode equals the whole query exactly. Matches follow the ledger's item order.
void ItemSuggestionsModel::setQuery(const QString& query) {
  beginResetModel();
  rows_.clear();
  if (!query.isEmpty()) {
    const QString lower = query.toLower();
    const std::string code = toStd(query);
    const Currency& currency = ledger_.currency();
    for (const Rec* item : ledger_.items()) {
      const QString name = qs(item->s(keys::name));
      if (!name.toLower().contains(lower) && item->s(keys::barcode) != code) continue;
      // The subtitle reads rate, " · ", stock on hand, then unit, with "pcs" passed as the default
      // when the unit is missing.
      const std::int64_t rate = toMinor(item->data.find(keys::rate), currency.decimals);
      rows_.push_back({qs(item->uid), name,
                       qs(money(rate, currency)) + QStringLiteral(" · ") +
                           qs(quantityText(ledger_.stockOnHand(item->uid))) + QLatin1Char(' ') +
                           qs(item->s(keys::unit, "pcs"))});
      // Checked after each push, so at most kMost rows are kept.
      if (int(rows_.size()) == kMost) break;
    }
  }
  endResetModel();
}

int ItemSuggestionsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ItemSuggestionsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.name;
    case Qt::AccessibleTextRole:
      return row.name + QStringLiteral(", ") + row.subtitle;
    case UidRole:
      return row.uid;
    case SubtitleRole:
      return row.subtitle;
    default:
      return {};
  }
}

// --- LineSheet -----------------------------------------------------------------------------------

LineSheet::LineSheet(Services& services, const Object* line, bool purchase, Done done,
                     Removed removed)
    : BottomSheet(line ? tq("Edit item") : tq("Add item")),
      services_(services),
      purchase_(purchase),
      done_(std::move(done)),
      removed_(std::move(removed)) {
  setObjectName(QStringLiteral("lineSheet"));
  body()->setSpacing(metrics().gap);
  body()->addWidget(buildItemField());
  body()->addWidget(buildNumbers());
  live_ = styledLabel(QString(), TextStyle::Heading, panel());
  live_->setObjectName(QStringLiteral("liveLine"));
  body()->addWidget(live_);
  body()->addWidget(buildButtons(line != nullptr));

  // The working copy: the line as it is, or a new line of one piece without tax.
  if (line) {
    // An empty item uid leaves the line unlinked, so it is edited as free text.
    if (std::string uid = textOf(*line, keys::item); !uid.empty()) linkedItem_ = std::move(uid);
    item_->setText(qs(textOf(*line, keys::name)));
    qty_->setText(qs(textOf(*line, keys::qty)));
    unit_ = textOf(*line, keys::unit);
    rate_->setText(qs(textOf(*line, keys::rate)));
    discount_->setText(qs(textOf(*line, kDisc)));
    gst_->setRate(gstRateOf(*line));
    hsn_->setText(qs(textOf(*line, kHsn)));
  } else {
    // A new line starts with quantity 1, unit "pcs" and GST 0; rate, discount and HSN stay empty.
    qty_->setText(QStringLiteral("1"));
    unit_ = "pcs";
    gst_->setRate(0);
  }
  // unit_ keeps the stored unit, and only the label shows the translation.
  unitLabel_->setText(tq(unit_));
  // query_ is still empty here, so no suggestions show at first, even when editing a linked line.
  refreshSuggestions();
  refreshStockNote();
  refreshLive();
  // Editing a line lands on the quantity; a new line lands on the item field.
  setInitialFocus(line ? static_cast<QWidget*>(qty_) : item_);
}

QWidget* LineSheet::buildItemField() {
  auto* box = new QWidget(panel());
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);

  item_ = named(new QLineEdit(box), "itemField", tq("Item"));
  item_->setClearButtonEnabled(true);
  // The filter lets eventFilter catch Enter and the arrow keys before the line edit handles them.
  item_->installEventFilter(this);
  // textEdited fires only for typing, not for setText, so useItem filling in the name neither
  // unlinks the item nor runs a new search.
  connect(item_, &QLineEdit::textEdited, this, [this](const QString& text) { itemEdited(text); });
  layout->addWidget(new FormField(tq("Item"), item_, box));

  stock_ = styledLabel(QString(), TextStyle::Small, box);
  stock_->setObjectName(QStringLiteral("stockNote"));
  setTextColor(stock_, ColorRole::MoneyIn);
  layout->addWidget(stock_);

  error_ = styledLabel(tq("Enter the item and quantity"), TextStyle::Small, box);
  error_->setObjectName(QStringLiteral("lineError"));
  setTextColor(error_, ColorRole::MoneyOut);
  error_->hide();
  layout->addWidget(error_);

  suggestionsModel_ = new ItemSuggestionsModel(services_.ledger(), this);
  suggestions_ = named(new ListView(box), "itemSuggestions", tq("Items"));
  suggestions_->setModel(suggestionsModel_);
  suggestions_->setItemDelegate(new SuggestionDelegate(suggestions_));
  suggestions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The uid is looked up again, and nothing happens if the item is no longer in the ledger.
  suggestions_->setOnChoose([this](const QModelIndex& index) {
    if (const Rec* found =
            services_.ledger().get(toStd(index.data(ItemSuggestionsModel::UidRole).toString())))
      useItem(*found);
  });
  layout->addWidget(suggestions_);

  saveAsItem_ = named(new QPushButton(tq("Save as a new stock item"), box), "saveAsItemButton");
  saveAsItem_->setProperty("variant", QStringLiteral("flat"));
  saveAsItem_->setIcon(makeIcon(Icon::Plus, color(ColorRole::Accent), metrics().iconSize));
  saveAsItem_->setCursor(Qt::PointingHandCursor);
  connect(saveAsItem_, &QPushButton::clicked, this, [this] { saveAsNewItem(); });
  layout->addWidget(saveAsItem_, 0, Qt::AlignLeft);
  return box;
}

QWidget* LineSheet::buildNumbers() {
  auto* box = new QWidget(panel());
  auto* grid = new QVBoxLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(metrics().gap);
  const Currency& currency = services_.ledger().currency();

  auto pair = [grid](QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->setSpacing(metrics().gap);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    grid->addLayout(row);
  };
  qty_ = textField("qtyField", tq("Qty"), Keyboard::Decimal, box);
  rate_ = moneyField("rateField", tq("Rate"), qs(currency.symbol), box);
  // withSuffix sets unitLabel_ through the pointer, which the constructor needs before it sets the
  // unit text.
  pair(new FormField(tq("Qty"), withSuffix(qty_, QString(), box, &unitLabel_), box),
       new FormField(tq("Rate"), rate_, box));
  discount_ = textField("discountField", tq("Discount %"), Keyboard::Decimal, box);
  gst_ = named(new GstRateBox(box), "gstBox", tq("GST %"));
  pair(new FormField(tq("Discount %"), discount_, box), new FormField(tq("GST %"), gst_, box));
  hsn_ = named(new QLineEdit(box), "hsnField", tq("HSN / SAC code"));
  hsn_->setInputMethodHints(Qt::ImhDigitsOnly);
  grid->addWidget(new FormField(tq("HSN / SAC code"), hsn_, box));

  // Changes to quantity, rate, discount or GST recompute the total; the name and HSN do not affect
  // it.
  for (QLineEdit* field : {qty_, rate_, discount_})
    connect(field, &QLineEdit::textChanged, this, [this] { refreshLive(); });
  connect(gst_, &QComboBox::currentIndexChanged, this, [this] { refreshLive(); });
  return box;
}

QWidget* LineSheet::buildButtons(bool existing) {
  auto* box = new QWidget(panel());
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, metrics().smallGap, 0, 0);
  row->setSpacing(metrics().gap);
  // Remove appears only when editing an existing line and the caller supplied a removed callback.
  if (existing && removed_) {
    auto* remove = named(new QPushButton(tq("Remove"), box), "removeLineButton");
    remove->setProperty("variant", QStringLiteral("danger"));
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QPushButton::clicked, this, [this] {
      // The callback is moved into a local before dismiss, and done_ is cleared, so the line is
      // reported only as removed and never also as done.
      Removed removed = std::move(removed_);
      done_ = nullptr;
      dismiss();
      removed();
    });
    row->addWidget(remove);
  }
  row->addStretch();
  auto* done = named(new QPushButton(tq("Done"), box), "lineDoneButton");
  done->setProperty("variant", QStringLiteral("primary"));
  done->setCursor(Qt::PointingHandCursor);
  connect(done, &QPushButton::clicked, this, [this] { confirm(); });
  row->addWidget(done);
  setSubmitButton(done);
  return box;
}

Object LineSheet::line() const {
  // A blank rate is stored as "0". The other fields keep their trimmed text, even when empty, and
  // the item uid is written only for a linked line.
  const std::string rate = trim(toStd(rate_->text()));
  Object line;
  if (linkedItem_) line.append(keys::item, *linkedItem_);
  line.append(keys::name, trim(toStd(item_->text())));
  line.append(keys::qty, trim(toStd(qty_->text())));
  line.append(keys::unit, unit_);
  line.append(keys::rate, rate.empty() ? "0" : rate);
  line.append(kDisc, trim(toStd(discount_->text())));
  line.append(kGst, numberText(gst_->rate()));
  line.append(kHsn, trim(toStd(hsn_->text())));
  return line;
}

void LineSheet::confirm() {
  const Object made = line();
  const std::optional<double> qty = parseDouble(textOf(made, keys::qty));
  // A line needs a name and a quantity that parses above 0. "0", "-1", "abc" or a blank show the
  // error and move focus to the item field; NaN also fails the > test.
  if (textOf(made, keys::name).empty() || !qty || !(*qty > 0)) {
    error_->show();
    item_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Moving done_ out means it can run only once, and the sheet is dismissed before the caller gets
  // the line.
  Done done = std::move(done_);
  dismiss();
  if (done) done(made);
}

void LineSheet::useItem(const Rec& item) {
  // lineFromItem gives the item's fields for this kind of bill. The typed quantity is left alone,
  // and query_ is cleared so the suggestions hide once an item is chosen.
  const Object filled = lineFromItem(item, purchase_);
  linkedItem_ = item.uid;
  item_->setText(qs(textOf(filled, keys::name)));
  rate_->setText(qs(textOf(filled, keys::rate)));
  hsn_->setText(qs(textOf(filled, kHsn)));
  gst_->setRate(gstRateOf(filled));
  unit_ = textOf(filled, keys::unit);
  unitLabel_->setText(tq(unit_));
  query_.clear();
  error_->hide();
  refreshSuggestions();
  refreshStockNote();
  refreshLive();
  // The quantity is selected so that typing replaces it straight away.
  qty_->setFocus(Qt::TabFocusReason);
  qty_->selectAll();
}

void LineSheet::itemEdited(const QString& text) {
  query_ = text.trimmed();
  // Any typed change unlinks the line, so an edited name stays free text until an item is chosen
  // again.
  linkedItem_.reset();
  refreshSuggestions();
  refreshStockNote();
}

void LineSheet::itemEntered() {
  const Ledger& ledger = services_.ledger();
  // A barcode matching the untrimmed text exactly wins first, then the highlighted suggestion,
  // then the first suggestion.
  if (const Rec* scanned = ledger.itemByBarcode(toStd(item_->text()))) {
    useItem(*scanned);
    return;
  }
  if (suggestionsModel_->rowCount() > 0) {
    const QModelIndex index = suggestions_->currentIndex().isValid()
                                  ? suggestions_->currentIndex()
                                  : suggestionsModel_->index(0, 0);
    if (const Rec* found =
            ledger.get(toStd(index.data(ItemSuggestionsModel::UidRole).toString()))) {
      useItem(*found);
      return;
    }
  }
  // A line of free text: on to the quantity.
  qty_->setFocus(Qt::TabFocusReason);
  qty_->selectAll();
}

void LineSheet::moveSuggestion(int step) {
  const int rows = suggestionsModel_->rowCount();
  if (rows == 0) return;
  // With no current row, Down starts at row 0 and Up at the last row. With 3 rows and nothing
  // current, Up gives clamp(3 − 1) = 2. clamp stops at both ends without wrapping.
  const int current = suggestions_->currentIndex().isValid() ? suggestions_->currentIndex().row()
                                                             : (step > 0 ? -1 : rows);
  suggestions_->setCurrentIndex(
      suggestionsModel_->index(std::clamp(current + step, 0, rows - 1), 0));
}

void LineSheet::refreshSuggestions() {
  suggestionsModel_->setQuery(query_);
  const int rows = suggestionsModel_->rowCount();
  // The list is sized to its rows, and its scroll bar stays off.
  suggestions_->fitRows(rows);
  suggestions_->setVisible(rows > 0);
  // Keyboard users see which suggestion Enter takes.
  if (rows > 0) suggestions_->setCurrentIndex(suggestionsModel_->index(0, 0));
  // Offered only when text is typed, at most one item matches, and the user may write.
  saveAsItem_->setVisible(!query_.isEmpty() && rows < 2 && services_.ledger().canWrite());
}

void LineSheet::refreshStockNote() {
  // Only a linked line has a stock figure to show.
  stock_->setVisible(linkedItem_.has_value());
  if (!linkedItem_) return;
  stock_->setText(tq("In stock") + QStringLiteral(": ") +
                  qs(quantityText(services_.ledger().stockOnHand(*linkedItem_))) +
                  QLatin1Char(' ') + qs(unit_));
}

void LineSheet::refreshLive() {
  const Currency& currency = services_.ledger().currency();
  // The preview prices the same Object that confirm hands out, so it matches what is saved:
  // "Taxable X + GST Y = Z".
  const LineCalc calc = calcLine(line(), currency.decimals);
  live_->setText(tq("Taxable") + QLatin1Char(' ') + qs(money(calc.taxable, currency)) +
                 QStringLiteral(" + GST ") + qs(money(calc.tax, currency)) + QStringLiteral(" = ") +
                 qs(money(calc.taxable + calc.tax, currency)));
}

void LineSheet::saveAsNewItem() {
  ItemFormRequest request;
  // The form opens with the trimmed typed name and no barcode.
  request.name = toStd(query_);
  // The form may close after this sheet is gone, and the QPointer turns the callback into a no-op
  // then. Closing the form without saving also does nothing.
  QPointer<LineSheet> self(this);
  showItemForm(this, services_, std::move(request), [self](std::optional<std::string> saved) {
    if (!self || !saved) return;
    if (const Rec* item = self->services_.ledger().get(*saved)) self->useItem(*item);
  });
}

bool LineSheet::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the item field are intercepted; all other events go to BottomSheet.
  if (watched == item_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (isEnter(key)) {
      itemEntered();
      return true;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      moveSuggestion(key == Qt::Key_Down ? 1 : -1);
      return true;
    }
  }
  return BottomSheet::eventFilter(watched, event);
}

}  // namespace vk::ui
