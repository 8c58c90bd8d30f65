/*
 * Builds the bills tab. BillListPage shows the month's sums in cards, a search field with a "New"
 * menu, type chips, and either the bill list or an empty state, plus a floating "New invoice"
 * button. Search text and chip changes go to BillsModel, and then the page picks list or empty
 * state by row count. Store changes refresh the page while it is visible. While hidden, the model
 * is emptied and the page is marked stale, and showEvent refreshes it. BillsScreen puts the page
 * under a Bills/Stock switch and makes the stock screen only when it is first asked for.
 */
#include "ui/screens/bills_screen.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/billing/bill_calc.h"
#include "core/money/money.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_display.h"
#include "ui/screens/bill_editor.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/bills_model.h"
#include "ui/screens/stock_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/floating_button.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/responsive_grid.h"
#include "ui/widgets/stat_card.h"

namespace vk::ui {
namespace {

// Widest the centred column grows, in pixels.
constexpr int kContentWidth = 980;  // the list reads badly when a row spans a wide window
constexpr int kCardMinWidth = 290;
constexpr int kSwitchWidth = 300;
// Bottom space in the list's viewport, matching the floating button's reach.
constexpr int kRoomForFloatingButton = 72;

// The list, with room at its foot so the last row can scroll clear of the floating button.
class BillsListView : public ListView {
 public:
  explicit BillsListView(QWidget* parent) : ListView(parent) {
    setViewportMargins(0, 0, 0, kRoomForFloatingButton);
  }
};

}  // namespace

// --- BillListPage --------------------------------------------------------------------------------

BillListPage::BillListPage(Services& services, QWidget* parent)
    : QWidget(parent), services_(services), model_(new BillsModel(services.ledger(), this)) {
  setObjectName(QStringLiteral("billList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  // buildToolbar must run before bindSearchShortcut below, since it creates search_.
  layout->addWidget(buildCards());
  layout->addWidget(buildToolbar());
  layout->addWidget(buildFilter());

  body_ = new QStackedWidget(this);
  list_ = named(new BillsListView(body_), "billsView", tq("Bills"));
  list_->setModel(model_);
  list_->setItemDelegate(new BillRowDelegate(list_));
  // Choosing a row opens that bill's page by its uid.
  list_->setOnChoose([this](const QModelIndex& index) {
    showBillView(this, services_, toStd(index.data(BillsModel::UidRole).toString()));
  });
  empty_ = new EmptyState(Icon::Bills,
                          tq("Make GST invoices, purchase bills and credit notes. Each one "
                             "updates the customer's khata and your stock."),
                          tq("No bills yet"), body_);
  // The empty state's wrapped text must not hold the page taller than the window.
  empty_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  body_->addWidget(list_);
  body_->addWidget(empty_);
  layout->addWidget(body_, 1);

  // The floating button always starts a sale.
  newInvoice_ = named(new FloatingButton(Icon::Plus, tq("New invoice"), this), "newInvoiceButton");
  connect(newInvoice_, &QPushButton::clicked, this, [this] { openNew("sale"); });

  bindSearchShortcut(this, search_);
  auto* newSale = new QShortcut(QKeySequence::New, this);
  newSale->setContext(Qt::WidgetWithChildrenShortcut);
  // The shortcut exists for every role, so it checks writing itself; the buttons are hidden
  // instead.
  connect(newSale, &QShortcut::activated, this, [this] {
    if (services_.ledger().canWrite()) openNew("sale");
  });

  // Runs once every widget it touches exists, then again on each store change.
  refresh();
  observe(this, services_.ledger().observers(), [this] { storeChanged(); });
}

QWidget* BillListPage::buildCards() {
  auto* grid = new ResponsiveGrid(kCardMinWidth, this);
  auto card = [this, grid](const QString& title, Icon icon, ColorRole role, const char* name) {
    // Cards start with no value; refresh fills it.
    auto* stat = new StatCard({title, QString(), icon, {}, color(role), color(role)}, grid);
    stat->setObjectName(QString::fromLatin1(name));
    grid->addTile(stat);
    return stat;
  };
  salesCard_ = card(tq("Sales this month"), Icon::Bills, ColorRole::MoneyIn, "salesCard");
  purchasesCard_ =
      card(tq("Purchases this month"), Icon::Truck, ColorRole::Secondary, "purchasesCard");
  returnsCard_ = card(tq("Returns this month"), Icon::Return, ColorRole::Warning, "returnsCard");
  return grid;
}

QWidget* BillListPage::buildToolbar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(metrics().gap);
  search_ = named(new QLineEdit(bar), "billSearch", tq("Search bill no. or name"));
  search_->setPlaceholderText(tq("Search bill no. or name"));
  search_->setClearButtonEnabled(true);
  search_->addAction(makeIcon(Icon::Search, color(ColorRole::Muted), metrics().iconSize),
                     QLineEdit::LeadingPosition);
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_->setQuery(text);
    showListOrEmpty();
  });
  row->addWidget(search_, 1);

  newButton_ = named(new QPushButton(tq("New"), bar), "newBillButton", tq("New"));
  newButton_->setIcon(makeIcon(Icon::Plus, color(ColorRole::Accent), metrics().iconSize));
  newButton_->setCursor(Qt::PointingHandCursor);
  auto* menu = new QMenu(newButton_);
  menu->setObjectName(QStringLiteral("newBillMenu"));
  // The type is copied into each action's slot, so each menu entry keeps its own type.
  auto add = [this, menu](const QString& text, const char* name, Icon icon, std::string type) {
    QAction* action = menu->addAction(makeIcon(icon, color(billLook(type).role)), text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, type] { openNew(type); });
  };
  add(tq("New sale invoice"), "newSale", Icon::Bills, "sale");
  add(tq("New purchase bill"), "newPurchase", Icon::Truck, "purchase");
  add(tq("New credit note (sales return)"), "newCreditNote", Icon::Return, "credit_note");
  newButton_->setMenu(menu);
  // The menu opens below the button; the drop-down arrow of the style is not needed.
  newButton_->setStyleSheet(
      QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
  row->addWidget(newButton_);
  return bar;
}

QWidget* BillListPage::buildFilter() {
  filter_ = named(new ChipGroup(GroupChip::Look::Chip, this), "billFilter", tq("Show"));
  // The chip values are the type names BillsModel takes.
  filter_->add(QStringLiteral("all"), tq("All"), "filterAll");
  filter_->add(QStringLiteral("sale"), tq("Sales"), "filterSale");
  filter_->add(QStringLiteral("purchase"), tq("Purchases"), "filterPurchase");
  filter_->add(QStringLiteral("credit_note"), tq("Credit notes"), "filterCreditNote");
  filter_->setOnChange([this](const QString& type) {
    model_->setType(type);
    showListOrEmpty();
  });
  return filter_;
}

void BillListPage::openNew(const std::string& type) {
  // No role check here: callers are hidden or check canWrite first.
  BillEditorRequest request;
  request.type = type;
  showBillEditor(this, services_, std::move(request));
}

void BillListPage::storeChanged() {
  if (isVisible()) {
    refresh();
    return;
  }
  // Records may go away (a book cleared): nothing of the old listing is kept meanwhile.
  stale_ = true;
  model_->clear();
}

void BillListPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page marked stale while hidden is rebuilt when shown again.
  if (stale_) refresh();
}

void BillListPage::refresh() {
  stale_ = false;
  Ledger& ledger = services_.ledger();
  const QModelIndex current = list_->currentIndex();
  // The chosen bill is remembered by uid and chosen again after the reload, if it is still shown.
  const std::string currentUid =
      current.isValid() ? toStd(current.data(BillsModel::UidRole).toString()) : std::string();
  // One listing feeds both the model and the month's sums.
  const std::vector<const Rec*> listing = ledger.bills();
  model_->reload(listing);
  if (const int row = currentUid.empty() ? -1 : model_->rowOf(currentUid); row >= 0)
    list_->setCurrentIndex(model_->index(row, 0));

  const MonthSums sums = monthSums(ledger, listing);
  // The cards use the current book's currency, while each row uses its own bill's book currency.
  const Currency& currency = ledger.currency();
  salesCard_->setValue(qs(money(sums.sales, currency)));
  purchasesCard_->setValue(qs(money(sums.purchases, currency)));
  returnsCard_->setValue(qs(money(sums.returns, currency)));

  const bool writer = ledger.canWrite();
  newButton_->setVisible(writer);
  newInvoice_->setVisible(writer);
  showListOrEmpty();
}

void BillListPage::showListOrEmpty() {
  // Chosen by the rows left after both type and query.
  body_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(list_) : empty_);
}

bool BillListPage::eventFilter(QObject* watched, QEvent* event) {
  // From the search field, Down (or Enter) goes on to the bills found.
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only when there are rows to go to; otherwise the key stays with the search field.
    if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        model_->rowCount() > 0) {
      list_->setFocus(Qt::TabFocusReason);
      // Without a current row, the first row is chosen; returning true keeps the field from
      // handling the key.
      if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0, 0));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- BillsScreen ---------------------------------------------------------------------------------

BillsScreen::BillsScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("billsScreen"));
  // Children are made in their places: moving a built page into another parent styles it again.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(metrics().pagePadding, 0, metrics().pagePadding, 0);
  auto* column = new QWidget(this);
  // The stretches on both sides centre the column once the window is wider than kContentWidth.
  column->setMaximumWidth(kContentWidth);
  outer->addStretch();
  outer->addWidget(column, 1);
  outer->addStretch();
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, metrics().pagePadding - 8, 0, 0);
  layout->setSpacing(metrics().gap);

  // The switch changes the page shown below it; the bills page is shown first.
  switch_ = new ChipGroup(GroupChip::Look::Segment, column);
  named(switch_, "billsStockSwitch", tq("Bills") + QStringLiteral(" / ") + tq("Stock"));
  switch_->add(QStringLiteral("bills"), tq("Bills"), "showBills");
  switch_->add(QStringLiteral("stock"), tq("Stock"), "showStock");
  switch_->setFixedWidth(kSwitchWidth);
  switch_->setOnChange(
      [this](const QString& value) { showStock(value == QLatin1String("stock")); });
  layout->addWidget(switch_, 0, Qt::AlignLeft);

  pages_ = new QStackedWidget(column);
  bills_ = new BillListPage(services_, pages_);
  pages_->addWidget(bills_);
  layout->addWidget(pages_, 1);
}

void BillsScreen::showStock(bool stock) {
  // The switch is set here as well, so a call from outside keeps it in step.
  switch_->setValue(stock ? QStringLiteral("stock") : QStringLiteral("bills"));
  // The stock screen is made once, the first time it is asked for, and kept for later switches.
  if (stock && !stock_) {
    stock_ = createStockScreen(services_, pages_);
    pages_->addWidget(stock_);
  }
  pages_->setCurrentWidget(stock ? stock_ : static_cast<QWidget*>(bills_));
}

bool BillsScreen::stockShown() const {
  // False until the stock screen has been made and shown.
  return stock_ && pages_->currentWidget() == stock_;
}

}  // namespace vk::ui
