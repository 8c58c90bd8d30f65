/*
 * Shows the page of one party: a title bar with call, edit and menu buttons, a list of entries
 * whose first row hosts an overview widget, and a bottom bar with the gave and got buttons. The
 * overview holds the balance header, the action tiles, the business summary and the recurring-rule
 * tiles. refresh is the one redraw path. It runs at construction and on each ledger notification,
 * reads the party, and fills the title, header, summary, rules and entries. It then rechains the
 * tab order and schedules a relayout. If the party is gone or deleted, the page switches once to a
 * deleted notice. Because the overview lives inside the list, its height reaches the list through
 * overviewHeight and a deferred doItemsLayout.
 */
#include "ui/screens/party_screen.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "platform/links.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/entry_sheet.h"
#include "ui/screens/khata_labels.h"
#include "ui/screens/party_actions.h"
#include "ui/screens/party_business_view.h"
#include "ui/screens/party_entries_model.h"
#include "ui/screens/party_form.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"
#include "ui/widgets/toggle_switch.h"

namespace vk::ui {
namespace {

constexpr int kTitleAvatar = 32;
constexpr double kBalanceSize = 34;
constexpr int kActionHeight = 74;

// The alpha is written as an integer from 0 to 255. For example, opacity 0.16 gives qRound(40.8),
// which is 41.
QString rgba(const QColor& c, double opacity) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(qRound(255 * opacity));
}

// The two big buttons at the foot of the page, tinted in the colour of the money they write.
QPushButton* moneyButton(Icon icon, ColorRole tone, const char* objectName, QWidget* parent) {
  auto* button = named(new QPushButton(parent), objectName);
  const QColor c = color(tone);
  button->setIcon(makeIcon(icon, c, metrics().iconSize));
  button->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(metrics().fabHeight);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The fill is the tone at 16% opacity, the border at 80% and the hover fill at 26%. The text
  // takes the tone itself.
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3;"
                     " font-weight: bold; font-size: 16px; border-radius: %4px; }"
                     "QPushButton:hover { background: %5; }"
                     "QPushButton:focus { border: 2px solid %6; }")
          .arg(rgba(c, 0.16), rgba(c, 0.8), c.name())
          .arg(metrics().radiusButton)
          .arg(rgba(c, 0.26), color(ColorRole::Secondary).name()));
  return button;
}

QToolButton* titleButton(Icon icon, const char* objectName, const QString& name, QWidget* parent) {
  auto* button = named(new QToolButton(parent), objectName, name);
  button->setToolTip(name);
  // Title icons are drawn two pixels larger than the theme's icon size.
  const int size = metrics().iconSize + 2;
  button->setIcon(makeIcon(icon, color(ColorRole::Text), size));
  button->setIconSize(QSize(size, size));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// --- The header: balance, unpaid credit, credit limit, phone -------------------------------------

class PartyHeader : public HudPanel {
 public:
  explicit PartyHeader(QWidget* parent) : HudPanel(parent, 0.5) {
    setObjectName(QStringLiteral("partyHeader"));
    setPadding(18);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    status_ = styledLabel(QString(), TextStyle::Section, this);
    status_->setObjectName(QStringLiteral("balanceStatus"));
    top->addWidget(status_);
    top->addStretch();
    phone_ = styledLabel(QString(), TextStyle::Muted, this);
    phone_->setObjectName(QStringLiteral("partyPhone"));
    // The phone can be selected, so it can be copied.
    phone_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(phone_);
    layout->addLayout(top);
    amount_ = new QLabel(this);
    amount_->setObjectName(QStringLiteral("balanceAmount"));
    layout->addWidget(amount_);
    unpaid_ = styledLabel(QString(), TextStyle::Muted, this);
    unpaid_->setObjectName(QStringLiteral("unpaidLine"));
    unpaid_->setWordWrap(true);
    layout->addWidget(unpaid_);
    layout->addSpacing(4);
    limitBar_ = new ProgressRow(0, color(ColorRole::MoneyIn), this);
    limitBar_->setObjectName(QStringLiteral("limitBar"));
    layout->addWidget(limitBar_);
    limitText_ = styledLabel(QString(), TextStyle::Small, this);
    limitText_->setObjectName(QStringLiteral("limitText"));
    layout->addWidget(limitText_);
  }

  // The sign of the balance picks the wording and the colour: positive gives "You'll get" in
  // MoneyIn, negative gives "You'll give" in MoneyOut, and zero gives "Settled" in Muted. The
  // amount is always shown as the absolute value, so -1500 shows 1500 under "You'll give".
  void show(const Rec& party, const PartyStatus& status, const Currency& currency, Date today) {
    const std::int64_t balance = status.balance;
    const ColorRole tone = balance > 0   ? ColorRole::MoneyIn
                           : balance < 0 ? ColorRole::MoneyOut
                                         : ColorRole::Muted;
    // A settled balance tints the panel in Accent rather than Muted.
    setTint(color(tone == ColorRole::Muted ? ColorRole::Accent : tone));
    status_->setText(balance > 0   ? tq("You'll get")
                     : balance < 0 ? tq("You'll give")
                                   : tq("Settled"));
    setTextColor(status_, tone);
    amount_->setText(qs(money(balance < 0 ? -balance : balance, currency)));
    setGlowText(amount_, color(tone), kBalanceSize);
    showUnpaid(status, today);
    const std::int64_t limit = creditLimitOf(party, currency);
    // The bar and its text show only for a positive credit limit. The fraction is balance over
    // limit: 7500 against 10000 gives 0.75, and a negative balance gives a negative fraction.
    limitBar_->setVisible(limit > 0);
    limitText_->setVisible(limit > 0);
    if (limit > 0) {
      limitBar_->setFraction(double(balance) / double(limit));
      limitBar_->setColour(
          color(isOverLimit(balance, limit) ? ColorRole::MoneyOut : ColorRole::MoneyIn));
      limitText_->setText(tq("Credit limit") + QLatin1Char(' ') + qs(money(limit, currency)));
    }
    const QString phone = qs(party.s(keys::phone));
    phone_->setText(phone);
    phone_->setVisible(!phone.isEmpty());
    // The unpaid line joins the accessible name only when visible. isVisibleTo checks against this
    // panel, so the result does not depend on whether the page is on screen yet.
    setAccessibleName(status_->text() + QLatin1Char(' ') + amount_->text() + QStringLiteral(". ") +
                      (unpaid_->isVisibleTo(this) ? unpaid_->text() : QString()));
  }

 private:
  // The line is hidden when nothing is owed or no oldest unpaid date is known. With no due date,
  // the oldest date stands in as the due date.
  void showUnpaid(const PartyStatus& status, Date today) {
    if (status.balance <= 0 || !status.oldest) {
      unpaid_->hide();
      return;
    }
    const std::int64_t days = status.overdueDays(today);
    const Date due = status.due.value_or(*status.oldest);
    // Not yet overdue: a muted "Unpaid since …" line. The due date is added only when it still
    // lies after today.
    if (days < 1) {
      std::string line = t("Unpaid since") + " " + dayLabel(ymd(*status.oldest), today);
      if (due > today) line += " · " + t("due") + " " + dayLabel(ymd(due), today);
      unpaid_->setText(qs(line));
      // The style and colour are reset here because an earlier overdue pass may have left the
      // label bold and in MoneyOut.
      setTextStyle(unpaid_, TextStyle::Muted);
      setTextColor(unpaid_, ColorRole::Muted);
    } else {
      // Overdue: the overdue label and the date it fell due, in bold MoneyOut.
      unpaid_->setText(
          qs(overdueLabel(days) + " · " + t("due since") + " " + dayLabel(ymd(due), today)));
      QFont bold = ui::font(TextStyle::Body);
      bold.setBold(true);
      unpaid_->setFont(bold);
      setTextColor(unpaid_, ColorRole::MoneyOut);
    }
    unpaid_->show();
  }

  QLabel* status_;
  QLabel* amount_;
  QLabel* unpaid_;
  ProgressRow* limitBar_;
  QLabel* limitText_;
  QLabel* phone_;
};

// --- A recurring rule --------------------------------------------------------------------------

class RuleTile : public HudPanel {
 public:
  // One tile per recurring rule of this party. refreshRules reuses tiles by uid across refreshes,
  // so a tile stays bound to its uid.
  RuleTile(Ledger& ledger, std::string uid, QWidget* parent)
      : HudPanel(parent, 0.25), ledger_(ledger), uid_(std::move(uid)) {
    setObjectName(QStringLiteral("ruleTile"));
    setPadding(12);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(metrics().gap);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(iconPixmap(Icon::Repeat, color(ColorRole::Accent), metrics().iconSize,
                                 devicePixelRatioF()));
    layout->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = styledLabel(QString(), TextStyle::Heading, this);
    title_->setObjectName(QStringLiteral("ruleTitle"));
    subtitle_ = styledLabel(QString(), TextStyle::Muted, this);
    subtitle_->setObjectName(QStringLiteral("ruleSubtitle"));
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    layout->addLayout(texts, 1);
    active_ = named(new ToggleSwitch(this), "ruleSwitch");
    layout->addWidget(active_);
    remove_ = named(new QToolButton(this), "ruleDelete", tq("Delete"));
    remove_->setToolTip(tq("Delete"));
    remove_->setIcon(makeIcon(Icon::Trash, color(ColorRole::MoneyOut), metrics().iconSize));
    remove_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(remove_);
    connect(active_, &QAbstractButton::clicked, this, [this](bool on) {
      // The switch writes the active flag straight to the ledger. The ledger's notification then
      // redraws the page through refresh.
      ledger_.update(uid_, {{keys::active, on}});
    });
    // At once, without asking and without undo: the entries it wrote stay.
    connect(remove_, &QAbstractButton::clicked, this, [this] { (void)ledger_.deleteRecord(uid_); });
  }

  void show(const Rec& rule, const Currency& currency, Date today, bool canDelete) {
    // Any value other than "week" is shown as monthly.
    const std::string every = rule.s(keys::every) == "week" ? t("Every week") : t("Every month");
    // Only type "gave" reads "You gave"; any other type reads "You got". The amount is converted
    // with the currency's decimals before formatting.
    title_->setText(qs((rule.s(keys::type) == "gave" ? t("You gave") : t("You got")) + " " +
                       money(toMinor(rule.data.find(keys::amount), currency.decimals), currency) +
                       " · " + every));
    std::string next = t("Next") + ": " + dayLabel(rule.s(keys::next), today);
    if (const std::string note = rule.s(keys::note); !note.empty()) next += " · " + note;
    subtitle_->setText(qs(next));
    const Value* active = rule.data.find(keys::active);
    // A rule without an active key counts as active. Only an explicit false turns the switch off.
    active_->setChecked(!(active && active->isFalse()));
    // Without delete permission, the switch is disabled and the delete button hidden.
    active_->setEnabled(canDelete);
    active_->setAccessibleName(title_->text() + QStringLiteral(", ") + subtitle_->text());
    remove_->setVisible(canDelete);
  }

  // Used by chainTabOrder to put each tile's controls into the page's tab chain.
  QList<QWidget*> controls() const { return {active_, remove_}; }

 private:
  Ledger& ledger_;
  std::string uid_;
  QLabel* title_;
  QLabel* subtitle_;
  ToggleSwitch* active_;
  QToolButton* remove_;
};

// --- The page -----------------------------------------------------------------------------------

void showPartyScreen(QWidget* from, Services& services, const std::string& partyUid) {
  // Nothing happens when `from` is not inside a Frame.
  if (Frame* frame = Frame::of(from)) frame->push(new PartyScreen(services, partyUid));
}

PartyScreen::PartyScreen(Services& services, std::string partyUid, QWidget* parent)
    : QWidget(parent), services_(services), partyUid_(std::move(partyUid)) {
  setObjectName(QStringLiteral("partyScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildTitleBar();
  // header_ exists only after buildTitleBar, which must therefore run first.
  layout->addWidget(header_);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  column_ = new QWidget(this);
  column_->setMaximumWidth(metrics().pageMaxWidth);
  auto* column = new QVBoxLayout(column_);
  // The padding is reduced by the glow margin, which the action row and the bottom bar add back as
  // their own side margins.
  const int pad = metrics().pagePadding - metrics().glowMargin;
  column->setContentsMargins(pad, pad / 2, pad, pad / 2);
  column->setSpacing(metrics().smallGap);

  model_ = new PartyEntriesModel(services_.ledger(), partyUid_, this);
  list_ = new EntriesView(column_);
  named(list_, "entryList", tq("Entries"));
  list_->setModel(model_);
  list_->setItemDelegate(new EntryRowDelegate(
      list_->swipe(), [this](int width) { return overviewHeight(width); }, list_));
  list_->setOnChoose([this](const QModelIndex& index) { openEntry(index); });
  // The first callback decides whether a row may be swiped away; the second deletes it.
  list_->setDeletion([this](const QModelIndex& index) { return canDeleteEntry(index); },
                     [this](const QModelIndex& index) { deleteEntry(index); });
  overview_ = buildOverview();
  // The overview is placed as the widget of row 0, so it scrolls with the entries.
  list_->setIndexWidget(model_->index(0, 0), overview_);
  column->addWidget(list_, 1);
  column->addWidget(buildBottomBar());
  row->addWidget(column_, 100);
  row->addStretch(1);
  layout->addLayout(row, 1);

  deletedText_ = styledLabel(tq("This entry was deleted."), TextStyle::Body, this);
  deletedText_->setObjectName(QStringLiteral("deletedText"));
  deletedText_->setAlignment(Qt::AlignCenter);
  deletedText_->hide();
  // Shares the page layout with the list column and stays hidden until showDeleted.
  layout->addWidget(deletedText_, 1);

  // Needs gave_ and got_, which buildBottomBar created above.
  bindShortcuts();
  refresh();
  // After this first draw, every ledger change redraws the page.
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

void PartyScreen::buildTitleBar() {
  header_ = new PageHeader(QString(), this);
  avatar_ = new NameAvatar(QString(), kTitleAvatar, header_);
  // The avatar goes second in the header's row of widgets.
  if (auto* bar = qobject_cast<QHBoxLayout*>(header_->layout())) bar->insertWidget(1, avatar_);
  call_ = titleButton(Icon::Phone, "callButton", tq("Call"), header_);
  connect(call_, &QToolButton::clicked, this, [this] { callParty(); });
  edit_ = titleButton(Icon::Edit, "editButton", tq("Edit details"), header_);
  connect(edit_, &QToolButton::clicked, this, [this] { editDetails(); });
  menuButton_ = titleButton(Icon::MoreVert, "partyMenuButton", tq("More"), header_);
  // InstantPopup opens the menu on press rather than needing a separate arrow.
  menuButton_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(menuButton_);
  menu->setObjectName(QStringLiteral("partyMenu"));
  statementMenu_ =
      menu->addAction(makeIcon(Icon::Document, color(ColorRole::Text)), tq("Statement (PDF)"));
  statementMenu_->setObjectName(QStringLiteral("statementMenuAction"));
  connect(statementMenu_, &QAction::triggered, this, [this] { shareStatement(); });
  QAction* link = menu->addAction(makeIcon(Icon::Link, color(ColorRole::Text)),
                                  tq("Balance link for the customer"));
  link->setObjectName(QStringLiteral("balanceLinkMenuAction"));
  // Kept so shareBalanceLink can disable the menu entry while a link is being made.
  balanceLinkMenu_ = link;
  connect(link, &QAction::triggered, this, [this] { shareBalanceLink(); });
  deleteMenu_ = menu->addAction(makeIcon(Icon::Trash, color(ColorRole::MoneyOut)), tq("Delete"));
  deleteMenu_->setObjectName(QStringLiteral("deleteMenuAction"));
  connect(deleteMenu_, &QAction::triggered, this, [this] { confirmDelete(); });
  menuButton_->setMenu(menu);
  header_->trailing()->addWidget(call_);
  header_->trailing()->addWidget(edit_);
  header_->trailing()->addWidget(menuButton_);
}

QWidget* PartyScreen::buildOverview() {
  auto* overview = new QWidget;
  overview->setObjectName(QStringLiteral("partyOverview"));
  auto* layout = new QVBoxLayout(overview);
  layout->setContentsMargins(0, 0, 0, metrics().smallGap);
  layout->setSpacing(metrics().smallGap);
  partyHeader_ = new PartyHeader(overview);
  layout->addWidget(partyHeader_);
  layout->addWidget(buildActions(overview));
  business_ = new BusinessView(overview);
  layout->addWidget(business_);
  rulesBox_ = new QWidget(overview);
  rulesBox_->setObjectName(QStringLiteral("rules"));
  auto* rules = new QVBoxLayout(rulesBox_);
  rules->setContentsMargins(0, 0, 0, 0);
  rules->setSpacing(0);
  layout->addWidget(rulesBox_);
  noEntries_ =
      styledLabel(tq("No entries yet. Use the buttons below."), TextStyle::Muted, overview);
  noEntries_->setObjectName(QStringLiteral("noEntries"));
  noEntries_->setAlignment(Qt::AlignCenter);
  noEntries_->setContentsMargins(0, metrics().pagePadding, 0, metrics().pagePadding);
  layout->addWidget(noEntries_);
  // The filter lets eventFilter notice when the overview's layout changes size.
  overview->installEventFilter(this);
  return overview;
}

QWidget* PartyScreen::buildActions(QWidget* parent) {
  struct Action {
    Icon icon;
    ColorRole tone;
    const char* objectName;
    const char* label;
    void (PartyScreen::*run)();
  };
  // The order of this table is the order of the tiles on screen and in the tab chain.
  static constexpr Action kActions[] = {
      {Icon::Bell, ColorRole::Warning, "remindAction", "Remind", &PartyScreen::remind},
      {Icon::QrCode, ColorRole::Accent, "qrAction", "Payment QR", &PartyScreen::showPaymentQr},
      {Icon::Document, ColorRole::Accent, "statementAction", "Statement",
       &PartyScreen::shareStatement},
      {Icon::Link, ColorRole::Secondary, "balanceLinkAction", "Balance link",
       &PartyScreen::shareBalanceLink},
  };
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  layout->setSpacing(metrics().smallGap + 2);
  for (const Action& action : kActions) {
    auto* tile = named(new QToolButton(row), action.objectName, tq(action.label));
    tile->setText(tq(action.label));
    tile->setIcon(makeIcon(action.icon, color(action.tone), metrics().iconSize + 4));
    tile->setIconSize(QSize(metrics().iconSize + 4, metrics().iconSize + 4));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setFixedHeight(kActionHeight);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2;"
                       " border-radius: %3px; padding: 8px 4px; }"
                       "QToolButton:hover { border-color: %4; }"
                       "QToolButton:focus { border: 2px solid %5; }")
            .arg(color(ColorRole::Field).name(), color(ColorRole::Outline).name())
            .arg(metrics().radiusButton)
            .arg(rgba(color(ColorRole::Accent), 0.6), color(ColorRole::Secondary).name()));
    const auto run = action.run;
    // The member pointer is captured by value, because the loop variable goes out of scope.
    connect(tile, &QToolButton::clicked, this, [this, run] { (this->*run)(); });
    layout->addWidget(tile);
    actions_ << tile;
    // The statement and balance-link tiles are kept so those actions can disable them while
    // running.
    if (action.run == &PartyScreen::shareStatement) statementAction_ = tile;
    if (action.run == &PartyScreen::shareBalanceLink) balanceLinkAction_ = tile;
  }
  return row;
}

QWidget* PartyScreen::buildBottomBar() {
  bottomBar_ = new QWidget(column_);
  bottomBar_->setObjectName(QStringLiteral("entryButtons"));
  auto* layout = new QHBoxLayout(bottomBar_);
  layout->setContentsMargins(metrics().glowMargin, metrics().smallGap, metrics().glowMargin, 0);
  layout->setSpacing(metrics().gap);
  gave_ = moneyButton(Icon::ArrowUpRight, ColorRole::MoneyOut, "gaveButton", bottomBar_);
  got_ = moneyButton(Icon::ArrowDownLeft, ColorRole::MoneyIn, "gotButton", bottomBar_);
  connect(gave_, &QPushButton::clicked, this, [this] { newEntry("gave"); });
  connect(got_, &QPushButton::clicked, this, [this] { newEntry("got"); });
  layout->addWidget(gave_, 1);
  layout->addWidget(got_, 1);
  return bottomBar_;
}

void PartyScreen::bindShortcuts() {
  auto bind = [this](const QKeySequence& keys, QPushButton* button) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // The visibility check means the shortcuts do nothing while the bottom bar is hidden in a
    // read-only book.
    connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isVisible()) button->click();
    });
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_G), gave_);
  bind(QKeySequence(Qt::CTRL | Qt::Key_R), got_);
}

// --- Redrawing ----------------------------------------------------------------------------------

void PartyScreen::refresh() {
  Ledger& ledger = services_.ledger();
  const Rec* party = ledger.get(partyUid_);
  // A deleted party switches to the notice before any other widget is touched.
  if (!party || party->del) return showDeleted();
  const Currency& currency = ledger.currencyFor(party->book);
  const Date today = ledger.today();
  refreshTitleBar(*party);
  partyHeader_->show(*party, ledger.status(partyUid_), currency, today);

  // The business summary is keyed by party uid. If the uid appears more than once, the last match
  // wins; with no match the summary is hidden.
  const Object* summary = nullptr;
  for (const Member& m : ledger.business())
    if (m.key.name() == partyUid_) summary = m.value.object();
  business_->setVisible(summary != nullptr);
  if (summary) business_->setSummary(*summary, currency, today);

  refreshRules(*party);
  refreshEntries();
  // The empty note shows when the model reports no entries.
  noEntries_->setVisible(model_->entryCount() == 0);
  chainTabOrder();
  // The overview may have changed height, so the list's row layout is redone on the next
  // event-loop pass.
  relayoutSoon();
}

void PartyScreen::refreshTitleBar(const Rec& party) {
  Ledger& ledger = services_.ledger();
  const QString name = qs(party.s(keys::name));
  header_->setTitle(name);
  avatar_->setName(name);
  call_->setVisible(!party.s(keys::phone).empty());
  edit_->setVisible(ledger.canWrite());
  deleteMenu_->setVisible(ledger.canDelete());
  // A book that can't be written hides the gave and got buttons, and with them their shortcuts.
  bottomBar_->setVisible(ledger.canWrite());
  const bool supplier = isSupplier(party);
  // Suppliers get "You paid" and "You got goods"; others get "You gave" and "You got".
  gave_->setText(supplier ? tq("You paid") : tq("You gave"));
  got_->setText(supplier ? tq("You got goods") : tq("You got"));
  gave_->setAccessibleName(gave_->text());
  got_->setAccessibleName(got_->text());
  gave_->setToolTip(gave_->text() + QStringLiteral(" (Ctrl+G)"));
  got_->setToolTip(got_->text() + QStringLiteral(" (Ctrl+R)"));
}

// Tiles are matched to rules by uid. A tile found in rules_ moves to kept, and a rule without one
// gets a new tile. insertWidget places the tiles in ledger order. For example, with A and B before
// and B and C now, B is reused, C is created and A is removed.
void PartyScreen::refreshRules(const Rec& party) {
  Ledger& ledger = services_.ledger();
  const Currency& currency = ledger.currencyFor(party.book);
  auto* layout = static_cast<QVBoxLayout*>(rulesBox_->layout());
  std::map<std::string, RuleTile*> kept;
  int at = 0;
  for (const Rec* rule : ledger.recurringRules(party.book)) {
    if (rule->s(keys::party) != partyUid_) continue;
    RuleTile*& tile = kept[rule->uid];
    if (auto found = rules_.find(rule->uid); found != rules_.end()) {
      tile = found->second;
      rules_.erase(found);
    } else {
      tile = new RuleTile(ledger, rule->uid, rulesBox_);
    }
    layout->insertWidget(at++, tile);
    tile->show(*rule, currency, ledger.today(), ledger.canDelete());
  }
  // A tile may be the one whose delete button was pressed: it goes once its click is over.
  for (auto& [uid, gone] : rules_) {
    gone->hide();
    gone->deleteLater();
  }
  rules_ = std::move(kept);
  // The box is hidden when the party has no rules.
  rulesBox_->setVisible(!rules_.empty());
}

void PartyScreen::refreshEntries() {
  // The current entry's uid and the scroll position are saved, so the reload does not jump the
  // list.
  const QString current = list_->currentIndex().data(PartyEntriesModel::UidRole).toString();
  const int scrolled = list_->verticalScrollBar()->value();
  model_->reload();
  // Rows are laid out before the scroll value is restored; otherwise the value could be clamped
  // against stale heights.
  list_->doItemsLayout();
  if (const QModelIndex again = model_->indexOfEntry(current); again.isValid())
    list_->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
  list_->verticalScrollBar()->setValue(scrolled);
}

void PartyScreen::showDeleted() {
  // Only the first call acts, so repeated refreshes after the deletion change nothing.
  if (deleted_) return;
  deleted_ = true;
  header_->setTitle(QString());
  for (QWidget* w : std::initializer_list<QWidget*>{avatar_, call_, edit_, menuButton_, column_})
    w->hide();
  deletedText_->show();
}

void PartyScreen::chainTabOrder() {
  // The chain runs: back, call, edit, menu, action tiles, summary toggle, each rule's switch and
  // delete, the list, then gave and got.
  QList<QWidget*> order{header_->backButton(), call_, edit_, menuButton_};
  order << actions_ << static_cast<QWidget*>(business_->toggle());
  for (auto& [uid, tile] : rules_) order << tile->controls();
  order << list_ << gave_ << got_;
  // Each widget is linked to the next one in the list.
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void PartyScreen::relayoutSoon() {
  // Calls within one pass of the event loop share a single deferred layout.
  if (relayoutPending_) return;
  relayoutPending_ = true;
  QTimer::singleShot(0, this, [this] {
    relayoutPending_ = false;
    list_->doItemsLayout();
  });
}

int PartyScreen::overviewHeight(int width) const {
  if (!overview_) return 0;
  // A width of 0 or less falls back to the list's viewport width. heightForWidth is used when the
  // layout supports it, else the size hint.
  if (width <= 0) width = list_->viewport()->width();
  return overview_->hasHeightForWidth() ? overview_->heightForWidth(width)
                                        : overview_->sizeHint().height();
}

bool PartyScreen::eventFilter(QObject* watched, QEvent* event) {
  // The top grew or shrank (a rule came, the summary opened): the rows below move.
  if (watched == overview_ && event->type() == QEvent::LayoutRequest) relayoutSoon();
  return QWidget::eventFilter(watched, event);
}

// --- What the controls do --------------------------------------------------------------------

void PartyScreen::newEntry(const std::string& type) {
  // Checked again here because the Ctrl+G and Ctrl+R shortcuts reach this too.
  if (!services_.ledger().canWrite()) return;
  // A new entry of this type: no entry uid, this party.
  showEntrySheet(this, services_, {type, std::nullopt, partyUid_});
}

void PartyScreen::openEntry(const QModelIndex& index) {
  // Only rows of kind Entry open anything; other kinds are ignored.
  if (PartyEntriesModel::Kind(index.data(PartyEntriesModel::KindRole).toInt()) !=
      PartyEntriesModel::Kind::Entry)
    return;
  // Entries made by a bill open the bill view, even in a book that can't be written.
  if (index.data(PartyEntriesModel::FromBillRole).toBool())
    return showBillView(this, services_, toStd(index.data(PartyEntriesModel::BillRole).toString()));
  if (!services_.ledger().canWrite()) return;
  const std::string type = index.data(PartyEntriesModel::GaveRole).toBool() ? "gave" : "got";
  // An existing entry is edited by its uid, with the type read from GaveRole and no party.
  showEntrySheet(this, services_,
                 {type, toStd(index.data(PartyEntriesModel::UidRole).toString()), std::nullopt});
}

bool PartyScreen::canDeleteEntry(const QModelIndex& index) const {
  // Deletable only with delete permission, only for rows of kind Entry, and never for entries made
  // by a bill.
  return services_.ledger().canDelete() &&
         PartyEntriesModel::Kind(index.data(PartyEntriesModel::KindRole).toInt()) ==
             PartyEntriesModel::Kind::Entry &&
         !index.data(PartyEntriesModel::FromBillRole).toBool();
}

void PartyScreen::deleteEntry(const QModelIndex& index) {
  // Checked again in case the permission or the row changed since the swipe began.
  if (!canDeleteEntry(index)) return;
  const std::string uid = toStd(index.data(PartyEntriesModel::UidRole).toString());
  // The undo returned by deleteRecord is handed to the notice.
  showUndoNotice(this, tq("Entry deleted"), services_.ledger().deleteRecord(uid), true);
}

void PartyScreen::remind() {
  showRemindSheet(this, services_, partyUid_);
}

void PartyScreen::showPaymentQr() {
  ui::showPaymentQr(this, services_, partyUid_);
}

void PartyScreen::shareStatement() {
  // Both ways in stay disabled until the share reports it is done.
  statementAction_->setEnabled(false);
  statementMenu_->setEnabled(false);
  ui::shareStatement(this, services_, partyUid_, [this] {
    statementAction_->setEnabled(true);
    statementMenu_->setEnabled(true);
  });
}

void PartyScreen::shareBalanceLink() {
  // One link at a time: the server is asked once, however often it is pressed meanwhile.
  balanceLinkAction_->setEnabled(false);
  balanceLinkMenu_->setEnabled(false);
  ui::shareBalanceLink(this, services_, partyUid_, [this] {
    balanceLinkAction_->setEnabled(true);
    balanceLinkMenu_->setEnabled(true);
  });
}

void PartyScreen::editDetails() {
  if (!services_.ledger().canWrite()) return;
  // Edits by uid with no type, since the party already has one.
  showPartyForm(this, services_, {partyUid_, std::nullopt});
}

void PartyScreen::callParty() {
  const Rec* party = services_.ledger().get(partyUid_);
  // A party without a record does nothing. A failed call shows a notice.
  if (party && !vk::call(qs(party->s(keys::phone))))
    showNotice(this, tq("No app here can make the call"));
}

void PartyScreen::confirmDelete() {
  Ledger& ledger = services_.ledger();
  const Rec* party = ledger.get(partyUid_);
  // Nothing happens without the party or without delete permission.
  if (!party || !ledger.canDelete()) return;
  const QString name = qs(party->s(keys::name));
  confirm(
      this,
      {tq("Delete"), name + QStringLiteral(" — ") + tq("all their entries will be deleted too."),
       tq("Delete")},
      [this, name] {
        // The frame is looked up before the delete, because the page is popped below.
        Frame* frame = Frame::of(this);
        UndoAction undo = services_.ledger().deleteRecord(partyUid_);
        // Without a frame the party is still deleted, but no notice shows.
        if (!frame) return;
        // The page is popped only when it is on top. The notice is shown on the frame, because
        // this page is leaving.
        if (frame->topPage() == this) frame->pop();
        showUndoNotice(frame, name + QLatin1Char(' ') + tq("deleted"), std::move(undo), true);
      });
}

}  // namespace vk::ui
