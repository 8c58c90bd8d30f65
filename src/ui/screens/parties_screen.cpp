/*
 * Shows the current book's parties: a totals bar, a search field with a sort menu, filter chips,
 * and a stacked body that switches between the list and two empty states, with a floating add
 * button. The query lives in PartiesModel, and every control changes it through applyQuery, which
 * reloads or reselects while keeping the current party and, where the query is unchanged, the
 * scroll position. Each ledger change calls refresh(), which applies the query again and then
 * updates the totals, chips, add button and body in that order. The add button sits outside any
 * layout; placeAddButton moves it by hand on refresh, resize and show.
 */
#include "ui/screens/parties_screen.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/party_form.h"
#include "ui/screens/party_screen.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/totals_bar.h"

namespace vk::ui {
namespace {

// The list leaves room at its foot for the floating add button.
class PaddedListView : public ListView {
 public:
  using ListView::ListView;
  using QAbstractScrollArea::setViewportMargins;
};

// objectName serves both as the chip's object name and as its value in the ChipGroup; businessOnly
// chips are hidden for a personal book.
struct FilterChip {
  PartyFilter filter;
  const char* objectName;
  const char* label;
  bool businessOnly;
};

// In the order the chips stand.
constexpr FilterChip kFilterChips[] = {
    {PartyFilter::All, "filter_all", "All", false},
    {PartyFilter::Customer, "filter_customer", "Customers", true},
    {PartyFilter::Supplier, "filter_supplier", "Suppliers", true},
    {PartyFilter::Due, "filter_due", "To collect", false},
    {PartyFilter::Overdue, "filter_overdue", "Overdue", false},
};

struct SortChoice {
  PartySort sort;
  const char* objectName;
  const char* label;
};

// The menu lists the sort choices in this order.
constexpr SortChoice kSortChoices[] = {
    {PartySort::Recent, "sort_recent", "Most recent"},
    {PartySort::Amount, "sort_amount", "Highest amount"},
    {PartySort::Overdue, "sort_overdue", "Most overdue"},
    {PartySort::Name, "sort_name", "Name A–Z"},
};

}  // namespace

PartiesScreen::PartiesScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("partiesScreen"));
  // The model is created before buildList, which attaches it to the list.
  model_ = new PartiesModel(services_.ledger(), this);

  // One column, no wider than a list reads well, in the middle of a wide window.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addStretch(1);
  column_ = new QWidget(this);
  column_->setMaximumWidth(metrics().pageMaxWidth);
  // A stretch of 100 against 1 on each side gives the column nearly all the width up to its
  // maximum; the rest is split evenly on either side.
  outer->addWidget(column_, 100);
  outer->addStretch(1);

  auto* layout = new QVBoxLayout(column_);
  // The page padding is reduced by glowMargin here; the search row and chip strip add it back on
  // their sides.
  const int pad = metrics().pagePadding - metrics().glowMargin;
  layout->setContentsMargins(pad, pad, pad, 0);
  layout->setSpacing(metrics().smallGap);
  // Starts at zero; refreshTotals fills in the real figures.
  totals_ = new TotalsBar(0, 0, services_.ledger().currency(), QString(), column_);
  layout->addWidget(totals_);
  layout->addWidget(buildSearchRow(column_));
  layout->addWidget(buildChips(column_));
  layout->addWidget(buildList(column_), 1);
  // Built after the column, whose geometry placeAddButton reads to position the button.
  buildAddButton();

  bindSearchShortcut(this, search_);
  // refresh needs every widget to exist, so it comes after all the build steps.
  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

QWidget* PartiesScreen::buildSearchRow(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  layout->setSpacing(metrics().smallGap);

  search_ = named(new QLineEdit(row), "partySearch", tq("Search name or phone"));
  search_->setPlaceholderText(tq("Search name or phone"));
  search_->setToolTip(tq("Search name or phone") + QStringLiteral(" (Ctrl+F)"));
  search_->setClearButtonEnabled(true);
  search_->addAction(makeIcon(Icon::Search, color(ColorRole::Muted), metrics().iconSize),
                     QLineEdit::LeadingPosition);
  // The filter lets eventFilter catch Down and Enter in the search field.
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    PartyQuery query = model_->query();
    query.search = text.trimmed();
    applyQuery(query);
    // The body is switched here because applyQuery does not switch it, and a search can leave no
    // rows.
    refreshBody();
  });
  layout->addWidget(search_, 1);

  sortButton_ = named(new QToolButton(row), "sortButton", tq("Sort"));
  sortButton_->setToolTip(tq("Sort"));
  sortButton_->setIcon(makeIcon(Icon::Sort, color(ColorRole::Text), metrics().iconSize));
  sortButton_->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  sortButton_->setPopupMode(QToolButton::InstantPopup);
  sortButton_->setCursor(Qt::PointingHandCursor);
  auto* menu = new QMenu(sortButton_);
  menu->setObjectName(QStringLiteral("sortMenu"));
  auto* group = new QActionGroup(menu);
  for (const SortChoice& choice : kSortChoices) {
    QAction* action = menu->addAction(tq(choice.label));
    action->setObjectName(QString::fromLatin1(choice.objectName));
    action->setCheckable(true);
    // The check starts from the model's query, which holds the default sort when the page is first
    // built.
    action->setChecked(choice.sort == model_->query().sort);
    group->addAction(action);
    // Copied into a local so the lambda captures a value rather than the loop variable.
    const PartySort sort = choice.sort;
    connect(action, &QAction::triggered, this, [this, sort] { setSort(sort); });
    sortActions_[sort] = action;
  }
  sortButton_->setMenu(menu);
  layout->addWidget(sortButton_);
  return row;
}

QWidget* PartiesScreen::buildChips(QWidget* parent) {
  // A row that scrolls sideways when the window is too narrow for every chip.
  auto* scroller = new QScrollArea(parent);
  scroller->setObjectName(QStringLiteral("filterChips"));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setWidgetResizable(true);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setFixedHeight(metrics().chipHeight + 8);
  auto* strip = new QWidget(scroller);
  strip->setObjectName(QStringLiteral("scrollContent"));
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(metrics().glowMargin, 4, metrics().glowMargin, 4);
  layout->setSpacing(metrics().smallGap + 2);
  chips_ = named(new ChipGroup(GroupChip::Look::Chip, strip), "partyFilter", tq("Show"));
  for (const FilterChip& each : kFilterChips) {
    const QString value = QString::fromLatin1(each.objectName);
    GroupChip* chip = chips_->add(value, tq(each.label), each.objectName);
    // With both scroll bars hidden, this scrolls the strip to show a chip that has focus when its
    // state changes, for example from the keyboard.
    connect(chip, &QAbstractButton::toggled, chip, [scroller, chip](bool) {
      if (chip->hasFocus()) scroller->ensureWidgetVisible(chip);
    });
  }
  // The chip value is mapped back to its filter through the same table.
  chips_->setOnChange([this](const QString& value) {
    for (const FilterChip& each : kFilterChips)
      if (value == QLatin1String(each.objectName)) setFilter(each.filter);
  });
  layout->addWidget(chips_);
  layout->addStretch();
  scroller->setWidget(strip);
  return scroller;
}

QWidget* PartiesScreen::buildList(QWidget* parent) {
  body_ = new QStackedWidget(parent);
  // A typed pointer is kept because setViewportMargins is protected in the base class and only
  // PaddedListView makes it public.
  auto* list = new PaddedListView(body_);
  list_ = list;
  named(list_, "partyList", tq("Parties"));
  list_->setModel(model_);
  list_->setItemDelegate(new PartyRowDelegate(list_));
  list_->setOnChoose([this](const QModelIndex& index) {
    openParty(index.data(PartiesModel::UidRole).toString());
  });
  // The bottom margin of button height plus gap lets the last row scroll clear of the floating
  // button.
  list->setViewportMargins(0, 0, 0, metrics().fabHeight + metrics().gap);
  body_->addWidget(list_);
  // The body's pages are the list, then "no match" for parties hidden by the query, then "no
  // parties" for an empty book.
  noMatch_ = new EmptyState(Icon::People, tq("Try another search or filter."), tq("Nobody matches"),
                            body_);
  noMatch_->setObjectName(QStringLiteral("partiesNoMatch"));
  body_->addWidget(noMatch_);
  noParties_ = new EmptyState(
      Icon::People,
      tq("Write down credit you give and payments you get — the balance adds up by itself."),
      tq("Add your first customer"), body_);
  noParties_->setObjectName(QStringLiteral("partiesEmpty"));
  body_->addWidget(noParties_);
  return body_;
}

void PartiesScreen::buildAddButton() {
  add_ = new QPushButton(this);
  add_->setObjectName(QStringLiteral("addPartyButton"));
  add_->setProperty("variant", QStringLiteral("primary"));
  add_->setCursor(Qt::PointingHandCursor);
  add_->setIcon(makeIcon(Icon::PersonAdd, color(ColorRole::Window), metrics().iconSize));
  add_->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  add_->setFixedHeight(metrics().fabHeight);
  // It floats over the list: a soft glow lifts it off the rows.
  auto* glow = new QGraphicsDropShadowEffect(add_);
  glow->setColor(color(ColorRole::Accent, 0.45));
  glow->setBlurRadius(26);
  glow->setOffset(0, 2);
  add_->setGraphicsEffect(glow);
  connect(add_, &QPushButton::clicked, this, [this] { addParty(); });
  // WidgetWithChildrenShortcut limits the shortcut to focus inside this screen; it clicks only
  // while the button is visible, which is only when the ledger can be written.
  auto* shortcut = new QShortcut(QKeySequence::New, this);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (add_->isVisible()) add_->click();
  });
}

// --- What the page shows --------------------------------------------------------------------

void PartiesScreen::refresh() {
  // Applying the current query unchanged takes the reload branch in applyQuery.
  applyQuery(model_->query());
  refreshTotals();
  refreshChips();
  refreshAddButton();
  refreshBody();
}

void PartiesScreen::applyQuery(PartyQuery query) {
  // The current party and scroll position are read before the model reset, which drops the view's
  // current index.
  const QString current = list_->currentIndex().data(PartiesModel::UidRole).toString();
  const int scrolled = list_->verticalScrollBar()->value();
  const bool sameQuery = query.search == model_->query().search &&
                         query.filter == model_->query().filter &&
                         query.sort == model_->query().sort;
  // An unchanged query means the store changed, so the figures are read again; otherwise only the
  // selection is redone.
  if (sameQuery)
    model_->reload();
  else
    model_->setQuery(query);
  // The party the user was on stays current; a new search starts at the top.
  if (const QModelIndex again = model_->indexOf(current); again.isValid())
    list_->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
  if (sameQuery) {
    // The view is laid out again first, so the scroll bar's range fits the new rows before the old
    // value is restored; otherwise the value could be clamped.
    list_->doItemsLayout();
    list_->verticalScrollBar()->setValue(scrolled);
  } else {
    list_->scrollToTop();
  }
}

void PartiesScreen::refreshTotals() {
  Ledger& ledger = services_.ledger();
  const KhataTotals totals = ledger.totals();
  const Date today = ledger.today();
  const Currency& currency = ledger.currency();
  // The line reads, for example, "Collected today: ₹500.00   ·   3 owe you".
  const QString line = tq("Collected today") + QStringLiteral(": ") +
                       qs(money(ledger.collected(today, today), currency)) +
                       QStringLiteral("   ·   ") + QString::number(totals.partiesToGet) +
                       QLatin1Char(' ') + tq("owe you");
  totals_->setTotals(totals.toGet, totals.toGive, currency, line);
}

void PartiesScreen::refreshChips() {
  const bool business = !services_.ledger().isPersonal();
  for (const FilterChip& each : kFilterChips)
    chips_->chip(QString::fromLatin1(each.objectName))->setVisible(business || !each.businessOnly);
  // A filter whose chip a personal book does not offer gives way to "All".
  const PartyFilter filter = model_->query().filter;
  // setFilter already updates the chips, so this returns early instead of calling showFilter a
  // second time.
  if (!business && (filter == PartyFilter::Customer || filter == PartyFilter::Supplier)) {
    setFilter(PartyFilter::All);
    return;
  }
  showFilter(filter);
}

// With the Supplier filter on, a new party is a supplier; otherwise the book's kind decides
// between personal and customer.
std::string PartiesScreen::newPartyType() const {
  if (model_->query().filter == PartyFilter::Supplier) return "supplier";
  return services_.ledger().isPersonal() ? "personal" : "customer";
}

void PartiesScreen::refreshAddButton() {
  const bool canWrite = services_.ledger().canWrite();
  add_->setVisible(canWrite);
  // A read-only ledger hides the button, and its label is left unchanged.
  if (!canWrite) return;
  const std::string type = newPartyType();
  const QString label = type == "personal"   ? tq("Add person")
                        : type == "supplier" ? tq("Add supplier")
                                             : tq("Add customer");
  add_->setText(label);
  add_->setAccessibleName(label);
  add_->setToolTip(label + QStringLiteral(" (Ctrl+N)"));
  // The button is resized to fit the new label before placeAddButton reads its width.
  add_->adjustSize();
  placeAddButton();
}

void PartiesScreen::refreshBody() {
  QWidget* shown = list_;
  // With no rows, the "no match" page shows when the book has parties that the query hides, and
  // the "no parties" page when the book has none.
  if (model_->rowCount() == 0) shown = model_->partyCount() > 0 ? noMatch_ : noParties_;
  body_->setCurrentWidget(shown);
}

EmptyState* PartiesScreen::emptyState() const {
  // Returns null while the list is the shown page.
  return dynamic_cast<EmptyState*>(body_->currentWidget());
}

// --- What the user does ---------------------------------------------------------------------

void PartiesScreen::setFilter(PartyFilter filter) {
  PartyQuery query = model_->query();
  query.filter = filter;
  applyQuery(query);
  showFilter(filter);
  // The add button is refreshed because its label and type follow the Supplier filter.
  refreshAddButton();
  refreshBody();
}

void PartiesScreen::showFilter(PartyFilter filter) {
  for (const FilterChip& each : kFilterChips)
    if (each.filter == filter) chips_->setValue(QString::fromLatin1(each.objectName));
}

void PartiesScreen::setSort(PartySort sort) {
  PartyQuery query = model_->query();
  query.sort = sort;
  applyQuery(query);
  // Keeps the menu's check mark in step when the sort is changed without using the menu.
  sortActions_[sort]->setChecked(true);
  refreshBody();
}

void PartiesScreen::openParty(const QString& uid) {
  // An invalid index gives an empty uid, which is ignored.
  if (!uid.isEmpty()) showPartyScreen(this, services_, toStd(uid));
}

void PartiesScreen::addParty() {
  // Checked again here because the button's click handler reaches this method directly.
  if (!services_.ledger().canWrite()) return;
  showPartyForm(this, services_, {std::nullopt, newPartyType()},
                [this](std::optional<std::string> uid) {
                  // The party screen opens only when the form returns a uid.
                  if (uid) showPartyScreen(this, services_, *uid);
                });
}

// --- Layout and keys --------------------------------------------------------------------------

void PartiesScreen::placeAddButton() {
  const QRect column = column_->geometry();
  const int margin = metrics().pagePadding;
  // The button is aligned to the column's right edge, inset by the page padding less glowMargin,
  // and sits a gap above the bottom; for example, a right edge at 999, a width of 160, padding of
  // 24 and a margin of 8 give x = 823.
  add_->move(column.right() - add_->width() - margin + metrics().glowMargin,
             height() - add_->height() - metrics().gap);
  // raise keeps the button above the list, which was added to the layout earlier.
  add_->raise();
}

void PartiesScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The position depends on this widget's size and the column's geometry, so it is computed again
  // after every resize.
  placeAddButton();
}

void PartiesScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Before the first show the geometry may not be final, so the button is placed again here.
  placeAddButton();
}

bool PartiesScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // From the search, Down or Enter goes on into the list, where Enter opens the party.
  if (watched == search_ &&
      (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    // With no rows the key is not consumed, and the search field handles it as usual.
    if (model_->rowCount() == 0) return false;
    // With no current row, the first row becomes current, so Enter in the list opens it.
    if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0, 0));
    list_->setFocus(Qt::TabFocusReason);
    // The key is consumed so that Enter does not also reach the search field or any handler above
    // it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vk::ui
