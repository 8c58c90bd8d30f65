/*
 * Builds the Cashbook tab as a scrolling column of day bar, figure tiles, the day's entry list and
 * the month's spending card, with the add buttons in a bar fixed below the scroll area. Each build
 * step stores its widgets in members, and refresh reads the ledger through cashDayOf for `day_`
 * and pushes the result into all of them. refresh runs from the constructor, from showDay and from
 * the store's observers while the tab is shown. Choosing a row opens its bill or the entry sheet,
 * a swipe deletes with an undo notice, and the bottom buttons open the entry sheet for a new
 * entry. The build calls must run before the shortcuts are connected and before the first refresh,
 * since both use the pointers they set.
 */
#include "ui/screens/cashbook_screen.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/money/money.h"
#include "core/store/ledger.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/cashbook_models.h"
#include "ui/screens/date_picker.h"
#include "ui/screens/entry_sheet.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/responsive_grid.h"
#include "ui/widgets/scrolling_column.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/stat_card.h"
#include "ui/widgets/swipe_list_view.h"

namespace vk::ui {
namespace {

// Narrowest width of a figure tile in the responsive grid; the arrow icons are square at
// kArrowIcon pixels.
constexpr int kMinTileWidth = 150;
constexpr int kArrowIcon = 22;

QToolButton* arrowButton(Icon icon, const char* objectName, const QString& name, QWidget* parent) {
  auto* button = named(new QToolButton(parent), objectName, name);
  // The tooltip repeats the name that is also given to `named`.
  button->setToolTip(name);
  button->setIcon(makeIcon(icon, color(ColorRole::Text), kArrowIcon));
  button->setIconSize(QSize(kArrowIcon, kArrowIcon));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

CashbookScreen::CashbookScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services), day_(services.ledger().today()) {
  setObjectName(QStringLiteral("cashbookScreen"));
  // The order of addWidget calls below is the order of the sections on screen.
  const auto [scroll, content, column] = scrollingSections("cashbookScroll", this);
  column->addWidget(buildDayBar());
  column->addWidget(buildFigures());
  column->addWidget(buildEntries());
  column->addWidget(buildSpending());
  column->addStretch();
  scroll->setWidget(content);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The scroll area takes all spare height, so the bottom bar keeps its own height at the foot.
  layout->addWidget(scroll, 1);
  layout->addWidget(buildBottomBar());

  // Ctrl+Left and Ctrl+Right step through the days, as the arrows do.
  auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), this);
  // The shortcut fires only while focus is inside this screen, and clicking the button reuses its
  // guards: the next-day handler stops at today, and click() does nothing while the button is
  // disabled.
  back->setContext(Qt::WidgetWithChildrenShortcut);
  connect(back, &QShortcut::activated, previous_, &QToolButton::click);
  auto* forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), this);
  forward->setContext(Qt::WidgetWithChildrenShortcut);
  connect(forward, &QShortcut::activated, next_, &QToolButton::click);

  // The first fill runs before the observer is registered, so the screen has content as soon as it
  // exists.
  refresh();
  // Working out a day reads every cash entry of the book: a tab out of sight waits until it
  // is shown again, rather than redoing it for every change made elsewhere.
  observeWhileShown(this, {&services_.ledger().observers()}, [this] { refresh(); });
}

QWidget* CashbookScreen::buildDayBar() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  layout->setSpacing(metrics().smallGap);
  previous_ = arrowButton(Icon::ChevronLeft, "previousDay", tq("Previous day"), bar);
  // Nothing stops stepping back here; the calendar range is what limits the picker.
  connect(previous_, &QToolButton::clicked, this, [this] { showDay(day_.plusDays(-1)); });
  dayButton_ = named(new QPushButton(bar), "dayButton");
  dayButton_->setProperty("variant", QStringLiteral("flat"));
  dayButton_->setIcon(makeIcon(Icon::Calendar, color(ColorRole::Accent), 20));
  dayButton_->setFont(ui::font(TextStyle::Heading));
  dayButton_->setCursor(Qt::PointingHandCursor);
  connect(dayButton_, &QPushButton::clicked, this, [this] {
    // The picker opens on the current day with today marked; a cancelled picker hands back nullopt
    // and the day stays.
    pickDate(this, {tq("Date"), day_, services_.ledger().today()},
             [this](std::optional<Date> picked) {
               if (picked) showDay(*picked);
             });
  });
  next_ = arrowButton(Icon::ChevronRight, "nextDay", tq("Next day"), bar);
  connect(next_, &QToolButton::clicked, this, [this] {
    // The forward step is refused on today or later, so the screen never steps into the future
    // this way.
    if (day_ < services_.ledger().today()) showDay(day_.plusDays(1));
  });
  // Stretches on both sides centre the three controls.
  layout->addStretch();
  layout->addWidget(previous_);
  layout->addWidget(dayButton_);
  layout->addWidget(next_);
  layout->addStretch();
  return bar;
}

QWidget* CashbookScreen::buildFigures() {
  auto* grid = new ResponsiveGrid(kMinTileWidth, this);
  grid->setObjectName(QStringLiteral("cashFigures"));
  // Values start empty; refresh fills them.
  inHand_ = new StatCard({tq("Cash in hand"), QString(), Icon::Wallet}, grid);
  inHand_->setObjectName(QStringLiteral("cashInHand"));
  cashIn_ = new StatCard({tq("Cash in"), QString(), Icon::ArrowDownLeft, QString(),
                          color(ColorRole::MoneyIn), color(ColorRole::MoneyIn)},
                         grid);
  cashIn_->setObjectName(QStringLiteral("cashInFigure"));
  cashOut_ = new StatCard({tq("Cash out"), QString(), Icon::ArrowUpRight, QString(),
                           color(ColorRole::MoneyOut), color(ColorRole::MoneyOut)},
                          grid);
  cashOut_->setObjectName(QStringLiteral("cashOutFigure"));
  grid->addTile(inHand_);
  grid->addTile(cashIn_);
  grid->addTile(cashOut_);
  return grid;
}

QWidget* CashbookScreen::buildEntries() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  layout->setSpacing(0);
  // The model is parented to the screen rather than to the list.
  entries_ = new CashEntriesModel(this);
  list_ = new SwipeListView(box);
  list_->setObjectName(QStringLiteral("cashList"));
  list_->setAccessibleName(tq("Cashbook"));
  list_->setModel(entries_);
  list_->setItemDelegate(new CashRowDelegate(list_));
  // With its own scroll bar off, the list is sized to its rows by fitRows in refresh, and the
  // outer scroll area does the scrolling.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setOnChoose([this](const QModelIndex& index) { open(index); });
  // Entries a bill wrote go with their bill; deleting is for owners and managers.
  list_->setOnSwipe(
      tq("Delete"),
      [this](const QModelIndex& index) {
        // A swipe is offered only when the ledger allows deleting and the entry has no bill.
        return services_.ledger().canDelete() &&
               index.data(CashEntriesModel::BillRole).toString().isEmpty();
      },
      [this](const QModelIndex& index) { remove(index); });
  layout->addWidget(list_);
  empty_ = new EmptyState(Icon::Cashbook, tq("No cash entries on this day."), QString(), box);
  empty_->setObjectName(QStringLiteral("noCashEntries"));
  layout->addWidget(empty_);
  return box;
}

QWidget* CashbookScreen::buildSpending() {
  spending_ = new SpendingModel(this);
  // Created without a parent and handed to the SectionCard below.
  spendingList_ = new ListView;
  spendingList_->setObjectName(QStringLiteral("spendingList"));
  spendingList_->setModel(spending_);
  spendingList_->setItemDelegate(new SpendingDelegate(spendingList_));
  spendingList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The spending list is for reading only: no selection, no focus and a plain cursor.
  spendingList_->setSelectionMode(QAbstractItemView::NoSelection);
  spendingList_->setFocusPolicy(Qt::NoFocus);
  spendingList_->viewport()->setCursor(Qt::ArrowCursor);
  spendingCard_ =
      new SectionCard(tq("Spent this month"), spendingList_, Icon::Reports, nullptr, this);
  spendingCard_->setObjectName(QStringLiteral("spendingCard"));
  spendingList_->setAccessibleName(tq("Spent this month"));
  return spendingCard_;
}

QWidget* CashbookScreen::buildBottomBar() {
  bottomBar_ = new QWidget(this);
  bottomBar_->setObjectName(QStringLiteral("cashButtons"));
  auto* layout = new QHBoxLayout(bottomBar_);
  layout->setContentsMargins(metrics().pagePadding, metrics().gap, metrics().pagePadding,
                             metrics().gap);
  layout->setSpacing(metrics().gap);
  // One entry per bottom button; `type` is the entry type the sheet starts with.
  const struct {
    const char* objectName;
    const char* type;
    QString label;
    Icon icon;
    ColorRole tone;
  } buttons[] = {{"cashInButton", "in", tq("Cash in"), Icon::ArrowDownLeft, ColorRole::MoneyIn},
                 {"cashOutButton", "out", tq("Cash out"), Icon::ArrowUpRight, ColorRole::MoneyOut}};
  for (const auto& item : buttons) {
    auto* button = named(new QPushButton(item.label, bottomBar_), item.objectName);
    button->setProperty("variant", QStringLiteral("primary"));
    setTextColor(button, item.tone);
    button->setIcon(makeIcon(item.icon, color(ColorRole::Window), 20));
    button->setCursor(Qt::PointingHandCursor);
    // The pointer is to a string literal, which lives for the whole program, so capturing it in
    // the lambda stays valid.
    const char* type = item.type;
    connect(button, &QPushButton::clicked, this, [this, type] { addEntry(type); });
    layout->addWidget(button, 1);
  }
  return bottomBar_;
}

// The day is taken as given; only the next-day handler checks it against today.
void CashbookScreen::showDay(Date day) {
  day_ = day;
  refresh();
}

void CashbookScreen::refresh() {
  const Ledger& ledger = services_.ledger();
  const Date today = ledger.today();
  const Currency& currency = ledger.currency();
  // Everything below is derived from this one call for the current day.
  const CashDay figures = cashDayOf(ledger, day_);

  dayButton_->setText(qs(dayLabel(ymd(day_), today)));
  dayButton_->setAccessibleName(tq("Date") + QStringLiteral(": ") + dayButton_->text());
  // Disabled on today or later, which also silences Ctrl+Right.
  next_->setEnabled(day_ < today);

  inHand_->setValue(qs(money(figures.inHand, currency, {.signedAmount = true})));
  // Zero and positive balances take the money-in colour; only a negative one turns to money-out.
  inHand_->setValueColour(color(figures.inHand < 0 ? ColorRole::MoneyOut : ColorRole::MoneyIn));
  cashIn_->setValue(qs(money(figures.cashIn, currency)));
  cashOut_->setValue(qs(money(figures.cashOut, currency)));

  // The current row stays where it was, as far as the entry is still shown.
  const QString current = list_->currentIndex().data(CashEntriesModel::UidRole).toString();
  entries_->setRows(figures.entries);
  // If the previous current entry is gone from the new rows, rowOf gives −1 and no row is made
  // current.
  if (const int row = entries_->rowOf(current); row >= 0)
    list_->setCurrentIndex(entries_->index(row));
  list_->fitRows(entries_->rowCount());
  // The list and the empty state are never shown together.
  list_->setVisible(entries_->rowCount() > 0);
  empty_->setVisible(entries_->rowCount() == 0);

  spending_->setRows(figures.spending);
  spendingList_->fitRows(spending_->rowCount());
  spendingCard_->setTitle(tq("Spent this month") + QStringLiteral(" · ") +
                          qs(money(figures.spentThisMonth, currency)));
  // The card is hidden for a month with no spending.
  spendingCard_->setVisible(figures.spentThisMonth > 0);

  // Read-only roles see no add buttons.
  bottomBar_->setVisible(ledger.canWrite());
}

// The bill check comes first, so a viewer can still open a bill, while an ordinary entry opens for
// editing only when the ledger allows writing.
void CashbookScreen::open(const QModelIndex& index) {
  const QString bill = index.data(CashEntriesModel::BillRole).toString();
  // A bill's cash entry is the bill's: it opens for every role.
  if (!bill.isEmpty()) return showBillView(this, services_, toStd(bill));
  if (!services_.ledger().canWrite()) return;
  const CashRow& row = entries_->row(index.row());
  // Passing the uid opens the sheet on the existing entry, with its type.
  showEntrySheet(this, services_, {toStd(row.type), toStd(row.uid), std::nullopt});
}

void CashbookScreen::remove(const QModelIndex& index) {
  const std::string uid = toStd(index.data(CashEntriesModel::UidRole).toString());
  // deleteRecord's result is handed to the notice, which offers the undo.
  showUndoNotice(this, tq("Entry deleted"), services_.ledger().deleteRecord(uid));
}

void CashbookScreen::addEntry(const char* type) {
  // No uid, so the sheet starts a new entry of the given type.
  showEntrySheet(this, services_, {type, std::nullopt, std::nullopt});
}

}  // namespace vk::ui
