/*
 * Builds the stock tab: a centred column holding the value card, the search field and the
 * low-stock chip above a stack that shows either the item list or an empty state, with an "Add
 * item" button floating over the list. The search text and the chip feed the model's filter, and
 * Enter in the field goes to openBarcode, which opens the item with that barcode or offers to add
 * one. refresh reads the ledger again, keeps the current item chosen and updates the value card;
 * it runs once at construction and then on the ledger's notifications. An event filter on the
 * field and the list moves focus between them with Down and Up.
 */
#include "ui/screens/stock_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/money/money.h"
#include "core/store/ledger.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/item_form.h"
#include "ui/screens/item_sheet.h"
#include "ui/screens/stock_list.h"
#include "ui/screens/stock_list_model.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/stat_card.h"

namespace vk::ui {
namespace {

constexpr int kColumnWidth = 960;  // the list reads best no wider than this
constexpr int kCardSpacing = 4;    // around each card
constexpr int kAddIconSize = 20;

// A code a scanner could have typed: letters, digits and "-", at least four of them.
bool looksLikeBarcode(const QString& code) {
  // Static, so the pattern is compiled once; the anchors make it match the whole code:
  // "8901234567890" and "AB-12" pass, "abc" and "ab 12" do not.
  static const QRegularExpression shape(QStringLiteral("^[0-9A-Za-z\\-]{4,}$"));
  return shape.match(code).hasMatch();
}

// The list keeps room at its end for the floating button, so the last card never hides under it.
class CardList : public ListView {
 public:
  using ListView::ListView;
  // A bottom viewport margin lets the list scroll its last card clear of the floating button.
  void keepRoomBelow(int height) { setViewportMargins(0, 0, 0, height); }
};

}  // namespace

QWidget* createStockScreen(Services& services, QWidget* parent) {
  return new StockScreen(services, parent);
}

StockScreen::StockScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services), model_(new StockListModel(services.ledger(), this)) {
  setObjectName(QStringLiteral("stockScreen"));
  column_ = new QWidget(this);
  column_->setMaximumWidth(kColumnWidth);
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(metrics().gap);
  columnLayout->addWidget(buildHeader(column_));

  body_ = new QStackedWidget(column_);
  auto* list = new CardList(body_);
  // Kept as a CardList here so keepRoomBelow can be called once the button exists.
  list_ = list;
  named(list_, "stockList", tq("Items"));
  list_->setModel(model_);
  list_->setItemDelegate(new StockRowDelegate(list_));
  list_->setSpacing(kCardSpacing);
  list_->setOnChoose([this](const QModelIndex& index) {
    openItem(index.data(StockListModel::UidRole).toString());
  });
  // The list's key presses go to eventFilter for Up from the first row.
  list_->installEventFilter(this);
  body_->addWidget(list_);
  empty_ = new EmptyState(
      Icon::Item,
      tq("Add what you sell or buy. Invoices and purchase bills move the stock by themselves."),
      tq("No items yet"), body_);
  empty_->setObjectName(QStringLiteral("stockEmpty"));
  body_->addWidget(empty_);
  columnLayout->addWidget(body_, 1);

  auto* centring = new QHBoxLayout(this);
  const int pad = metrics().pagePadding;
  centring->setContentsMargins(pad, pad - 8, pad, 0);
  centring->addStretch();
  // With stretches on both sides, the column fills the width up to kColumnWidth and is centred
  // beyond it.
  centring->addWidget(column_, 100);
  centring->addStretch();

  buildAddButton();
  // Must follow buildAddButton, since the margin is the button's height plus the page padding.
  list->keepRoomBelow(addButton_->sizeHint().height() + pad);
  bindSearchShortcut(this, search_);

  // Fills the model and the card before the first show; later refreshes come through the observer.
  refresh();
  // A tab out of sight waits until it is shown again.
  observeWhileShown(this, {&services_.ledger().observers()}, [this] { refresh(); });
}

QWidget* StockScreen::buildHeader(QWidget* parent) {
  auto* header = new QWidget(parent);
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  summary_ = new StatCard({tq("Stock value (at purchase price)"), QString(), Icon::Item, QString(),
                           std::nullopt, color(ColorRole::Secondary)},
                          header);
  summary_->setObjectName(QStringLiteral("stockValueCard"));
  layout->addWidget(summary_);

  auto* row = new QHBoxLayout;
  row->setSpacing(metrics().gap);
  search_ = named(new QLineEdit(header), "stockSearch", tq("Search items or barcode"));
  search_->setPlaceholderText(tq("Search items or barcode"));
  search_->setClearButtonEnabled(true);
  search_->addAction(makeIcon(Icon::Search, color(ColorRole::Muted), metrics().iconSize),
                     QLineEdit::LeadingPosition);
  // The filter takes the field's FocusIn for reselecting and Down for entering the list.
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
  // A scanner ends its code with Enter.
  connect(search_, &QLineEdit::returnPressed, this, [this] { openBarcode(search_->text()); });
  row->addWidget(search_, 1);
  lowChip_ = named(new GroupChip(tq("Low stock"), GroupChip::Look::Toggle, header), "lowStockChip",
                   tq("Low stock"));
  connect(lowChip_, &QAbstractButton::toggled, this, [this] { applyFilter(); });
  row->addWidget(lowChip_);
  layout->addLayout(row);
  return header;
}

void StockScreen::buildAddButton() {
  // A child of the screen but not of any layout, so it floats over the list wherever
  // placeAddButton puts it.
  addButton_ = named(new QPushButton(tq("Add item"), this), "addItemButton", tq("Add item"));
  addButton_->setProperty("variant", QStringLiteral("primary"));
  addButton_->setIcon(makeIcon(Icon::Plus, color(ColorRole::Window), kAddIconSize));
  addButton_->setIconSize(QSize(kAddIconSize, kAddIconSize));
  addButton_->setCursor(Qt::PointingHandCursor);
  addButton_->setToolTip(tq("Add item") + QStringLiteral(" (Ctrl+N)"));
  addButton_->resize(addButton_->sizeHint());
  connect(addButton_, &QPushButton::clicked, this, [this] { addItem(); });
  auto* add = new QShortcut(QKeySequence::New, this);
  // WidgetWithChildrenShortcut makes Ctrl+N fire only while focus is inside this screen.
  add->setContext(Qt::WidgetWithChildrenShortcut);
  connect(add, &QShortcut::activated, this, [this] { addItem(); });
}

void StockScreen::refresh() {
  // The reset in reload clears the current index, so the uid is taken first and its row chosen
  // again if still shown.
  const QString current = list_->currentIndex().data(StockListModel::UidRole).toString();
  model_->reload();
  if (const int row = model_->rowOf(current); row >= 0)
    list_->setCurrentIndex(model_->index(row, 0));

  Ledger& ledger = services_.ledger();
  const QString value = qs(money(ledger.stockValue(), ledger.currency()));
  const QString count = QString::number(model_->itemCount()) + QStringLiteral(" ") + tq("items");
  summary_->setValue(value);
  summary_->setSubtitle(count);
  summary_->setAccessibleName(tq("Stock value (at purchase price)") + QStringLiteral(": ") + value +
                              QStringLiteral(", ") + count);
  // Hidden for a book that may not be written; addItem checks again because Ctrl+N stays active.
  addButton_->setVisible(ledger.canWrite());
  showListOrEmpty();
}

void StockScreen::applyFilter() {
  // Trimmed, as setFilter expects.
  model_->setFilter(search_->text().trimmed(), lowChip_->isChecked());
  showListOrEmpty();
}

void StockScreen::showListOrEmpty() {
  // The empty state appears whenever no row is shown, whether the book has no items or the filter
  // hides them all.
  body_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(list_) : empty_);
}

void StockScreen::openBarcode(const QString& typed) {
  const QString code = typed.trimmed();
  if (code.isEmpty()) return;
  // The code stays in the field, chosen, so the next scan replaces it (also once a sheet that
  // opens from it has closed: see eventFilter).
  search_->selectAll();
  Ledger& ledger = services_.ledger();
  // An exact barcode lookup comes first and wins over any name match.
  if (const Rec* item = ledger.itemByBarcode(toStd(code))) {
    openItem(qs(item->uid));
    return;
  }
  // Only an unknown barcode-shaped code in a writable book that no item name contains gets the
  // offer, so "rice" typed while "Basmati rice" exists stays a plain search.
  if (!looksLikeBarcode(code) || !ledger.canWrite() || model_->anyNameContains(code)) return;
  // The notice can outlive the screen; QPointer turns the action into nothing once the screen is
  // gone.
  const QPointer<StockScreen> self(this);
  showNotice(this, tq("No item has this barcode") + QStringLiteral(": ") + code,
             {tq("Add item"),
              [self, barcode = toStd(code)] {
                if (self) self->addItem(barcode);
              },
              QKeySequence(Qt::ALT | Qt::Key_A)});
}

void StockScreen::openItem(const QString& uid) {
  showItemSheet(this, services_, toStd(uid));
}

void StockScreen::addItem(const std::string& barcode) {
  if (!services_.ledger().canWrite()) return;
  // No uid asks for a new item; the barcode is passed as given, empty when none.
  showItemForm(this, services_, ItemFormRequest{std::nullopt, {}, barcode});
}

void StockScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Both showing and resizing change the column's geometry, which the button's place follows.
  placeAddButton();
}

void StockScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeAddButton();
}

void StockScreen::placeAddButton() {
  // It floats at the bottom right of the list's column.
  const QRect column = column_->geometry();
  const QSize size = addButton_->sizeHint();
  // Right edge aligned with the column's right minus the card spacing, bottom kept one page
  // padding above the screen's foot.
  addButton_->setGeometry(column.right() - size.width() - kCardSpacing,
                          height() - size.height() - metrics().pagePadding, size.width(),
                          size.height());
  // raise keeps the button above the list, which was created before it.
  addButton_->raise();
}

bool StockScreen::eventFilter(QObject* watched, QEvent* event) {
  // Focus handed back to the search field (a sheet or form closed) chooses the code in it, so
  // the next scan replaces it rather than adding to it.
  if (watched == search_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::OtherFocusReason)
    search_->selectAll();
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Down from the field enters the list only when it has rows, choosing the first one if none is
  // current, and consumes the key.
  if (watched == search_ && key == Qt::Key_Down && model_->rowCount() > 0) {
    if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0, 0));
    list_->setFocus(Qt::TabFocusReason);
    return true;
  }
  // currentIndex().row() is -1 with no current row, so Up then returns to the field too;
  // ShortcutFocusReason keeps the FocusIn branch above from reselecting the text.
  if (watched == list_ && key == Qt::Key_Up && list_->currentIndex().row() <= 0) {
    search_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vk::ui
