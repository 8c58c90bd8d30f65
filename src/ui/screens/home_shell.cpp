/*
 * Builds the main window's shell: a title bar above a row that holds the page stack, with the
 * navigation bar placed either at the left of that row or at the bottom of the outer column,
 * depending on the width. Every ledger notification reruns tabsFor() on the current book, and
 * refreshTabs() rebuilds the navigation only when the ordered tab keys change. Each page is made
 * by its tab's factory the first time it is shown and kept in pages_ by key; pages whose key drops
 * out are removed and deleted later. The sync button follows the sync status observers apart from
 * the rest.
 */
#include "ui/screens/home_shell.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/backup_entry.h"
#include "ui/screens/bills_screen.h"
#include "ui/screens/book_labels.h"
#include "ui/screens/book_screen.h"
#include "ui/screens/book_switcher.h"
#include "ui/screens/cashbook_screen.h"
#include "ui/screens/more_screen.h"
#include "ui/screens/parties_screen.h"
#include "ui/screens/reports_screen.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/nav_bar.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"
#include "ui/widgets/sync_button.h"

namespace vk::ui {

HomeShell::HomeShell(Services& services, int tabIndex, QWidget* parent)
    : QWidget(parent), services_(services), tabIndex_(tabIndex) {
  setObjectName(QStringLiteral("homeShell"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  column_->addWidget(buildAppBar());

  row_ = new QHBoxLayout;
  row_->setSpacing(0);
  // The invitations banner of shared books will sit above the pages, in this column.
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("tabPages"));
  row_->addWidget(stack_, 1);
  column_->addLayout(row_, 1);

  nav_ = new NavBar(
      NavBar::Placement::Bottom, [this](int index) { selectTab(index); }, this);
  // placeNavigation needs row_ and column_ to exist already, and the refresh below needs nav_,
  // because refreshTabs sets its items.
  placeNavigation();
  bindTabShortcuts();

  // The first refresh fills tabs_ and shows a page; until then tabs_ is empty, which is why the
  // shortcuts check its size only when pressed.
  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
  observe(this, services_.syncStatus().observers(),
          [this] { syncButton_->setState(services_.syncStatus().state()); });
}

// Khata, Cashbook and More are always present; Bills needs a non-personal book and Reports needs
// canSeeReports. For example, a personal book whose user may see reports gives khata, cashbook,
// reports, more, so Ctrl+3 opens Reports there. The factories capture this and parent their page
// to stack_, so they are only run from showTab.
std::vector<HomeShell::Tab> HomeShell::tabsFor() const {
  const Ledger& ledger = services_.ledger();
  std::vector<Tab> tabs;
  tabs.push_back({QStringLiteral("khata"), tq("Khata"), Icon::Khata,
                  [this] { return new PartiesScreen(services_, stack_); }});
  if (!ledger.isPersonal())
    tabs.push_back({QStringLiteral("bills"), tq("Bills"), Icon::Bills,
                    [this] { return static_cast<QWidget*>(new BillsScreen(services_, stack_)); }});
  tabs.push_back({QStringLiteral("cashbook"), tq("Cashbook"), Icon::Cashbook,
                  [this] { return new CashbookScreen(services_, stack_); }});
  if (ledger.canSeeReports())
    tabs.push_back({QStringLiteral("reports"), tq("Reports"), Icon::Reports, [this] {
                      return static_cast<QWidget*>(new ReportsScreen(services_, stack_));
                    }});
  tabs.push_back({QStringLiteral("more"), tq("More"), Icon::More,
                  [this] { return static_cast<QWidget*>(new MoreScreen(services_, stack_)); }});
  return tabs;
}

// This sets syncButton_ and languageButton_. It must run before the first refresh, because
// refreshTabs starts the tab order at languageButton_.
QWidget* HomeShell::buildAppBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("appBar"));
  bar->setFixedHeight(metrics().appBarHeight);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(metrics().gap, 0, metrics().gap, 0);
  layout->setSpacing(metrics().smallGap);
  layout->addWidget(buildBookButton(bar));
  layout->addStretch();
  syncButton_ = new SyncButton([this] { openBackup(); }, bar);
  syncButton_->setState(services_.syncStatus().state());
  layout->addWidget(syncButton_);
  // The family apps button joins here, between the backup status and the language.
  languageButton_ = buildLanguageButton(bar);
  layout->addWidget(languageButton_);
  return bar;
}

RowButton* HomeShell::buildBookButton(QWidget* parent) {
  bookButton_ = new RowButton(parent);
  bookButton_->setObjectName(QStringLiteral("bookButton"));
  bookIcon_ = new QLabel(bookButton_);
  bookName_ = new ElidedLabel(bookButton_);
  bookName_->setObjectName(QStringLiteral("bookName"));
  bookName_->setMaximumWidth(metrics().bookNameWidth);
  setTextStyle(bookName_, TextStyle::Title);
  roleChip_ = styledLabel(QString(), TextStyle::Chip, bookButton_);
  roleChip_->setObjectName(QStringLiteral("roleLabel"));
  auto* arrow = new QLabel(bookButton_);
  arrow->setPixmap(
      iconPixmap(Icon::DropDown, color(ColorRole::Muted), metrics().iconSize, devicePixelRatioF()));
  bookButton_->row()->addWidget(bookIcon_);
  bookButton_->row()->addWidget(bookName_);
  bookButton_->row()->addWidget(roleChip_);
  bookButton_->row()->addWidget(arrow);
  connect(bookButton_, &QAbstractButton::clicked, this, [this] { openBookSwitcher(); });
  return bookButton_;
}

QToolButton* HomeShell::buildLanguageButton(QWidget* parent) {
  auto* button = named(new QToolButton(parent), "languageButton", tq("Language"));
  button->setToolTip(tq("Language"));
  const int iconSize = metrics().iconSize + 2;
  button->setIcon(makeIcon(Icon::Translate, color(ColorRole::Text), iconSize));
  button->setIconSize(QSize(iconSize, iconSize));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setText(qs(shortLabelOf(appLang())));
  button->setPopupMode(QToolButton::InstantPopup);
  button->setCursor(Qt::PointingHandCursor);

  auto* menu = new QMenu(button);
  menu->setObjectName(QStringLiteral("languageMenu"));
  // The group makes the language checks exclusive, so only one is ticked at a time.
  auto* group = new QActionGroup(menu);
  const std::string current = appLang();
  for (const Language& language : languages()) {
    QAction* action = menu->addAction(qs(language.nativeName));
    action->setObjectName(QStringLiteral("language_") + qs(language.code));
    action->setCheckable(true);
    action->setChecked(language.code == current);
    group->addAction(action);
    // The connection holds its own copy of the code instead of referring into the languages()
    // list.
    const std::string code(language.code);
    // The whole window is built again in the chosen language.
    connect(action, &QAction::triggered, this, [code] { setLang(code); });
  }
  button->setMenu(menu);
  return button;
}

void HomeShell::bindTabShortcuts() {
  // Ctrl+1 … Ctrl+5 choose a tab by its place.
  for (int i = 0; i < 5; ++i) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
    // The shortcuts are active only while focus is inside the shell.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, i] {
      // With fewer than five tabs, the higher shortcuts do nothing; the size is read at press time
      // because the tab set changes with the book.
      if (i < int(tabs_.size())) selectTab(i);
    });
  }
}

void HomeShell::refresh() {
  refreshBookButton();
  refreshTabs();
}

void HomeShell::refreshBookButton() {
  const Ledger& ledger = services_.ledger();
  const Rec* book = ledger.book();
  // With no book, the icon is the non-personal one.
  const bool personal = book && isPersonalBook(*book);
  // The product name is never translated.
  const QString name = book ? qs(book->s("name")) : QStringLiteral("Vantro Kuvi");
  const std::string role = ledger.roleFor();
  bookIcon_->setPixmap(iconPixmap(bookIcon(personal), color(ColorRole::Accent),
                                  metrics().iconSize + 2, devicePixelRatioF()));
  bookName_->setFullText(name);
  roleChip_->setText(qs(roleLabel(role)));
  // The role chip is hidden when there is no book and for the owner role.
  roleChip_->setVisible(book && role != "owner");
  bookButton_->setToolTip(name);
  bookButton_->setAccessibleName(tq("Your books") + QStringLiteral(": ") + name);
}

// For example, with More selected at index 4 of five tabs, switching to a personal book leaves
// four tabs, so 4 is past the end and the index falls back to 0.
void HomeShell::refreshTabs() {
  std::vector<Tab> tabs = tabsFor();
  QStringList keys;
  for (const Tab& tab : tabs) keys << tab.key;
  // The index stays the same number, unless it is past the last tab.
  if (tabIndex_ >= int(tabs.size()) || tabIndex_ < 0) tabIndex_ = 0;
  // When the keys are unchanged, the nav items, tabs_ and the tab order are left as they are; only
  // the selection and the page are reapplied.
  if (keys == tabKeys()) {
    nav_->setSelected(tabIndex_);
    showTab();
    return;
  }
  tabs_ = std::move(tabs);
  // Pages of tabs that remain keep their state. A page whose tab is gone leaves the stack and is
  // deleted once control is back in the event loop.
  for (auto it = pages_.begin(); it != pages_.end();) {
    if (keys.contains(it->first)) {
      ++it;
      continue;
    }
    stack_->removeWidget(it->second);
    it->second->deleteLater();
    it = pages_.erase(it);
  }
  std::vector<NavItem> items;
  for (const Tab& tab : tabs_) items.push_back({tab.key, tab.label, tab.icon});
  nav_->setItems(items, tabIndex_);
  // Tab goes through the title bar, then the tabs, then the page, wherever the tabs sit.
  QWidget* previous = languageButton_;
  // Each nav button follows the language button or the button before it.
  for (int i = 0; i < nav_->count(); ++i) {
    QWidget::setTabOrder(previous, nav_->button(i));
    previous = nav_->button(i);
  }
  showTab();
}

QStringList HomeShell::tabKeys() const {
  QStringList keys;
  for (const Tab& tab : tabs_) keys << tab.key;
  return keys;
}

void HomeShell::selectTab(int index) {
  // An out-of-range index is ignored and leaves the current tab as it is.
  if (index < 0 || index >= int(tabs_.size())) return;
  tabIndex_ = index;
  nav_->setSelected(index);
  showTab();
}

void HomeShell::showTab() {
  // This relies on tabIndex_ being in range, which refreshTabs and selectTab ensure; at() throws
  // otherwise.
  const Tab& tab = tabs_.at(std::size_t(tabIndex_));
  // A first visit inserts a null entry here, and the factory then fills it through the reference.
  QWidget*& page = pages_[tab.key];
  if (!page) {
    page = tab.make();
    stack_->addWidget(page);
  }
  stack_->setCurrentWidget(page);
}

QWidget* HomeShell::currentPage() const {
  return stack_->currentWidget();
}

bool HomeShell::railShown() const {
  return nav_->placement() == NavBar::Placement::Rail;
}

void HomeShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeNavigation();
}

void HomeShell::placeNavigation() {
  const bool rail = width() >= metrics().railBreakpoint;
  // This is false only on the first call, from the constructor, when nav_ is in neither layout
  // yet.
  const bool placed = row_->indexOf(nav_) >= 0 || column_->indexOf(nav_) >= 0;
  if (placed && rail == railShown()) return;
  // Removing from both layouts is harmless for the one that does not hold the bar.
  row_->removeWidget(nav_);
  column_->removeWidget(nav_);
  nav_->setPlacement(rail ? NavBar::Placement::Rail : NavBar::Placement::Bottom);
  // The rail goes at index 0, left of the stack; the bottom bar is appended to the column after
  // the row.
  if (rail)
    row_->insertWidget(0, nav_);
  else
    column_->addWidget(nav_);
  // A hidden shell passes false here, so resizing it while hidden sets no inset.
  liftNotices(isVisible());
}

void HomeShell::liftNotices(bool shown) {
  // When no Frame is found, for example before the shell is placed in one, nothing is done. The
  // inset is the bottom bar height only while the shell is shown with a bottom bar; with the rail
  // or when hidden it is 0.
  if (Frame* frame = Frame::of(this))
    frame->setBottomInset(shown && !railShown() ? metrics().bottomBarHeight : 0);
}

void HomeShell::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  liftNotices(true);
}

void HomeShell::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  liftNotices(false);
}

void HomeShell::openBookSwitcher() {
  // A new switcher is made on every click, and its add-book action leads to openNewBook.
  auto* switcher = new BookSwitcher(services_, [this] { openNewBook(); });
  switcher->open(this);
}

void HomeShell::openBackup() {
  ui::openBackup(this, services_);
}

void HomeShell::openNewBook() {
  // std::nullopt asks the book screen for a new book instead of an existing one.
  showBookScreen(this, services_, std::nullopt);
}

}  // namespace vk::ui
