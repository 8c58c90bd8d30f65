/*
 * Builds the reports tab as one scrolling column: period chips, figure tiles, receivables ageing
 * bars, the top debtors, the period's GST summary and file buttons. The constructor builds each
 * section once and keeps pointers to the widgets that change. refresh() then recomputes everything
 * from the ledger for range() and writes the results into those widgets. period_ and picked_
 * decide that range: choosePeriod stores a period and refreshes, while the Custom chip first goes
 * through a date picker. Making files is handed to a ReportFiles object, whose progress callback
 * shows a busy line and disables the buttons.
 */
#include "ui/screens/reports_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/billing/period_gst.h"
#include "core/khata/party_status.h"
#include "core/khata/period_figures.h"
#include "core/money/money.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/date_picker.h"
#include "ui/screens/gst_screen.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/reports_debtors.h"
#include "ui/screens/reports_files.h"
#include "ui/widgets/busy_ring.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/empty_state.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/progress_row.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/responsive_grid.h"
#include "ui/widgets/scrolling_column.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/stat_card.h"

namespace vk::ui {
namespace {

// Passed to the figures' ResponsiveGrid as each tile's minimum width.
constexpr int kMinTileWidth = 160;
// The most debtors listed; refresh asks topDebtors for this many.
constexpr std::size_t kMostOwing = 8;
constexpr int kAgeLabelWidth = 64;
constexpr int kProgressRingSize = 18;

// Ties each period to the key the chip group reports and to the chip's object name. keyOf and
// periodOf translate through this table in both directions, so each key must be unique.
struct PeriodChip {
  ReportPeriod period;
  const char* key;
  const char* objectName;
};

constexpr PeriodChip kPeriodChips[] = {
    {ReportPeriod::Today, "today", "periodToday"},
    {ReportPeriod::Week, "week", "periodWeek"},
    {ReportPeriod::Month, "month", "periodMonth"},
    {ReportPeriod::LastMonth, "last", "periodLastMonth"},
    {ReportPeriod::FinancialYear, "year", "periodYear"},
    {ReportPeriod::Custom, "custom", "periodCustom"},
};

// Month breaks out of the switch and takes the return after it, which also covers any value not
// listed.
QString chipText(ReportPeriod period) {
  switch (period) {
    case ReportPeriod::Today:
      return tq("Today");
    case ReportPeriod::Week:
      return tq("This week");
    case ReportPeriod::Month:
      break;
    case ReportPeriod::LastMonth:
      return tq("Last month");
    case ReportPeriod::FinancialYear:
      return tq("This financial year");
    case ReportPeriod::Custom:
      return tq("Choose dates");
  }
  return tq("This month");
}

// A period missing from the table gives an empty key; every period listed in the switch above has
// an entry.
QString keyOf(ReportPeriod period) {
  for (const PeriodChip& chip : kPeriodChips)
    if (chip.period == period) return QString::fromLatin1(chip.key);
  return {};
}

// An unknown key gives nullopt, which the chip change handler ignores.
std::optional<ReportPeriod> periodOf(const QString& key) {
  for (const PeriodChip& chip : kPeriodChips)
    if (key == QLatin1String(chip.key)) return chip.period;
  return std::nullopt;
}

// Captions for the ageing buckets in the order of ledger.ageing()'s array. buildAgeing indexes
// this by ageBars_'s size, so the two must have the same length.
constexpr const char* kAgeLabels[] = {"0–30", "31–60", "61–90", "91–180", "180+"};

// Right-aligned and selectable by mouse, so a figure can be copied.
QLabel* amountLabel(const QString& objectName, TextStyle style, QWidget* parent) {
  QLabel* label = styledLabel(QString(), style, parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A one-pixel horizontal line whose colour comes from the style sheet's background in the outline
// colour.
QFrame* rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  line->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(color(ColorRole::Outline).name()));
  return line;
}

}  // namespace

ReportsScreen::ReportsScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("reportsScreen"));
  // Created before the sections are built, because buildFiles hands it the progress callback.
  files_ = new ReportFiles(services_, this);
  // The scroll area, the content widget inside it, and the column layout that receives the
  // sections in order.
  const auto [scroll, content, column] = scrollingSections("reportsScroll", this);
  column->addWidget(buildPeriodChips());
  column->addWidget(buildFigures());
  column->addWidget(buildAgeing());
  column->addWidget(buildDebtors());
  column->addWidget(buildGst());
  column->addWidget(buildFiles());
  column->addStretch();
  // The content's height is its height for the width: the sum of the smallest heights would
  // count the figures' grid as one column and spread empty space between the sections.
  content->setMinimumHeight(1);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // Filled once now so the tab has figures when first shown. After that, ledger changes rerun
  // refresh only while the tab is visible.
  refresh();
  // The figures read every entry of the period and every party: a tab out of sight waits until
  // it is shown again.
  observeWhileShown(this, {&services_.ledger().observers()}, [this] { refresh(); });
}

// Derived afresh on each call from period_, the ledger's today and the picked dates. A relative
// period such as This week therefore follows the ledger's current day.
DateRange ReportsScreen::range() const {
  return periodRange(period_, services_.ledger().today(), picked_);
}

// Updates the chip as well as the field, so a choice that comes from the date picker also shows on
// the strip.
void ReportsScreen::choosePeriod(ReportPeriod period) {
  period_ = period;
  chips_->setValue(keyOf(period));
  refresh();
}

QWidget* ReportsScreen::buildPeriodChips() {
  auto* box = new QWidget(this);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  layout->setSpacing(metrics().smallGap);
  // The chips scroll sideways when the window is too narrow for them.
  auto* strip = new QScrollArea(box);
  strip->setObjectName(QStringLiteral("periodStrip"));
  strip->setFrameShape(QFrame::NoFrame);
  strip->setWidgetResizable(true);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  strip->setFocusPolicy(Qt::NoFocus);
  // The period chips: each one's key is the table's key, and the group reports the chosen key
  // through setOnChange.
  chips_ = new ChipGroup(GroupChip::Look::Chip);
  chips_->setObjectName(QStringLiteral("periodChips"));
  chips_->setAccessibleName(tq("Period"));
  for (const PeriodChip& item : kPeriodChips) {
    const QString text = chipText(item.period);
    GroupChip* chip = chips_->add(QString::fromLatin1(item.key), text, item.objectName);
    chip->setAccessibleName(text);
    // Choosing the picked days opens the picker every time, also when they are chosen already;
    // queued, so that the group has taken the choice before the picker opens.
    if (item.period == ReportPeriod::Custom)
      connect(
          chip, &QAbstractButton::clicked, this, [this] { pickDates(); }, Qt::QueuedConnection);
  }
  // Starts on the period held in period_, before any change handler is attached.
  chips_->setValue(keyOf(period_));
  chips_->setOnChange([this](const QString& key) {
    const std::optional<ReportPeriod> period = periodOf(key);
    // Custom is skipped here: its chip's queued clicked connection opens the picker, and only a
    // confirmed pick switches the period to it.
    if (period && *period != ReportPeriod::Custom) choosePeriod(*period);
  });
  strip->setWidget(chips_);
  // The chips sit on the page's background, not on the scroll area's.
  strip->viewport()->setAutoFillBackground(false);
  chips_->setAutoFillBackground(false);
  // Fixed to the chips' hinted height plus the small gap, so the strip does not grow vertically in
  // the column.
  strip->setFixedHeight(chips_->sizeHint().height() + metrics().smallGap);
  layout->addWidget(strip);
  periodText_ = styledLabel(QString(), TextStyle::Muted, box);
  periodText_->setObjectName(QStringLiteral("periodText"));
  layout->addWidget(periodText_);
  return box;
}

void ReportsScreen::pickDates() {
  const Ledger& ledger = services_.ledger();
  // The picker opens on the last picked range or, before any pick, on this month's range.
  const DateRange start = picked_.value_or(periodRange(ReportPeriod::Month, ledger.today()));
  pickDateRange(this, {tq("Choose dates"), start, ledger.today()},
                [this](std::optional<DateRange> chosen) {
                  if (!chosen) {
                    // Cancelled: the chip chosen before stays chosen.
                    chips_->setValue(keyOf(period_));
                    return;
                  }
                  // The pick is stored before choosePeriod, so range() already uses it when
                  // refresh runs.
                  picked_ = chosen;
                  choosePeriod(ReportPeriod::Custom);
                });
}

// Builds six tiles. The first two show the book's standing totals, and the other four show flows
// within the period. All start with an empty value that refresh fills in.
QWidget* ReportsScreen::buildFigures() {
  auto* grid = new ResponsiveGrid(kMinTileWidth, this);
  grid->setObjectName(QStringLiteral("reportFigures"));
  const QColor in = color(ColorRole::MoneyIn), out = color(ColorRole::MoneyOut);
  // Each tile is added to the grid in call order, which is the order it appears on screen.
  auto card = [grid](const char* objectName, StatCardSpec spec) {
    auto* stat = new StatCard(spec, grid);
    stat->setObjectName(QString::fromLatin1(objectName));
    grid->addTile(stat);
    return stat;
  };
  willGet_ = card("willGetFigure", {tq("You'll get"), QString(), Icon::ArrowDownLeft,
                                    tq("now, all customers"), in, in});
  willGive_ = card("willGiveFigure", {tq("You'll give"), QString(), Icon::ArrowUpRight,
                                      tq("now, all suppliers / people"), out, out});
  creditGiven_ =
      card("creditGivenFigure", {tq("Credit given"), QString(), Icon::Khata, tq("in this period")});
  collected_ = card("collectedFigure",
                    {tq("Collected"), QString(), Icon::Wallet, tq("in this period"), in, in});
  cashIn_ =
      card("cashInFigure", {tq("Cash in"), QString(), Icon::Cashbook, tq("cashbook, this period")});
  cashOut_ = card("cashOutFigure",
                  {tq("Cash out"), QString(), Icon::Cashbook, tq("cashbook, this period")});
  return grid;
}

QWidget* ReportsScreen::buildAgeing() {
  auto* rows = new QWidget;
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, metrics().smallGap, 0, 0);
  grid->setHorizontalSpacing(metrics().gap);
  grid->setVerticalSpacing(metrics().gap);
  // One row per bucket: its caption, a bar and a selectable amount, in grid columns 0, 1 and 2.
  for (std::size_t i = 0; i < ageBars_.size(); ++i) {
    const int row = int(i);
    QLabel* label = styledLabel(QString::fromUtf8(kAgeLabels[i]), TextStyle::Body, rows);
    label->setMinimumWidth(kAgeLabelWidth);
    // The first two buckets, up to 60 days, take the money-in colour; the older ones take the
    // money-out colour.
    ageBars_[i] = new ProgressRow(0, color(i < 2 ? ColorRole::MoneyIn : ColorRole::MoneyOut), rows);
    ageBars_[i]->setObjectName(QStringLiteral("ageBar%1").arg(row));
    ageAmounts_[i] = amountLabel(QStringLiteral("ageAmount%1").arg(row), TextStyle::Heading, rows);
    grid->addWidget(label, row, 0);
    grid->addWidget(ageBars_[i], row, 1);
    grid->addWidget(ageAmounts_[i], row, 2);
  }
  // Only the bar column stretches, so captions and amounts keep their natural widths.
  grid->setColumnStretch(1, 1);
  auto* card = new SectionCard(tq("Receivables by age (days)"), rows, Icon::Alarm, nullptr, this);
  card->setObjectName(QStringLiteral("ageingCard"));
  return card;
}

QWidget* ReportsScreen::buildDebtors() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  debtors_ = new DebtorsModel(this);
  debtorList_ = new ListView(box);
  debtorList_->setObjectName(QStringLiteral("debtorList"));
  debtorList_->setAccessibleName(tq("Who owes most"));
  debtorList_->setModel(debtors_);
  debtorList_->setItemDelegate(new DebtorDelegate(debtorList_));
  // No scroll bar: refresh fits the list to its row count, so the list never scrolls inside the
  // card.
  debtorList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Choosing a row opens that party's screen, using the uid the model stored for the row.
  debtorList_->setOnChoose([this](const QModelIndex& index) {
    showPartyScreen(this, services_, toStd(index.data(DebtorsModel::UidRole).toString()));
  });
  layout->addWidget(debtorList_);
  // Sits under the list; refresh shows exactly one of the two.
  nobodyOwes_ = new EmptyState(Icon::Inbox, tq("Nobody owes you money right now."), QString(), box);
  nobodyOwes_->setObjectName(QStringLiteral("nobodyOwes"));
  layout->addWidget(nobodyOwes_);
  auto* card = new SectionCard(tq("Who owes most"), box, Icon::People, nullptr, this);
  card->setObjectName(QStringLiteral("debtorsCard"));
  return card;
}

QWidget* ReportsScreen::buildGst() {
  auto* rows = new QWidget;
  auto* layout = new QVBoxLayout(rows);
  layout->setContentsMargins(0, metrics().smallGap, 0, 0);
  layout->setSpacing(metrics().smallGap);
  const struct {
    QString caption;
    const char* objectName;
  } lines[] = {{tq("Sales less returns — taxable"), "salesTaxable"},
               {tq("GST on sales (output)"), "outputTax"},
               {tq("Purchases — taxable"), "purchasesTaxable"},
               {tq("GST on purchases (input credit)"), "inputTax"}};
  // gstAmounts_ follows the order of lines, and refresh relies on it: 0 is taxable sales, 1 output
  // tax, 2 taxable purchases, 3 input tax.
  for (std::size_t i = 0; i < gstAmounts_.size(); ++i) {
    auto* line = new QHBoxLayout;
    line->addWidget(styledLabel(lines[i].caption, TextStyle::Muted, rows), 1);
    gstAmounts_[i] = amountLabel(QString::fromLatin1(lines[i].objectName), TextStyle::Body, rows);
    line->addWidget(gstAmounts_[i]);
    layout->addLayout(line);
  }
  layout->addWidget(rule(rows));
  auto* net = new QHBoxLayout;
  netCaption_ = styledLabel(QString(), TextStyle::Heading, rows);
  netCaption_->setObjectName(QStringLiteral("netCaption"));
  netAmount_ = amountLabel(QStringLiteral("netAmount"), TextStyle::Amount, rows);
  net->addWidget(netCaption_, 1);
  net->addWidget(netAmount_);
  layout->addLayout(net);
  // Opens the GST screen; refresh shows this button only for a rupee book.
  gstDesk_ = named(new QPushButton(tq("GSTR-1, e-invoices and e-way bills"), rows), "gstDeskButton",
                   tq("GSTR-1, e-invoices and e-way bills"));
  gstDesk_->setIcon(makeIcon(Icon::Document, color(ColorRole::Accent), metrics().iconSize));
  gstDesk_->setCursor(Qt::PointingHandCursor);
  connect(gstDesk_, &QPushButton::clicked, this, [this] { showGstScreen(this, services_); });
  auto* deskRow = new QHBoxLayout;
  deskRow->setContentsMargins(0, metrics().smallGap, 0, 0);
  deskRow->addWidget(gstDesk_);
  deskRow->addStretch();
  layout->addLayout(deskRow);
  // Kept so refresh can hide the whole GST section in a book without bills.
  gstCard_ = new SectionCard(tq("GST in this period"), rows, Icon::Bills, nullptr, this);
  gstCard_->setObjectName(QStringLiteral("gstCard"));
  return gstCard_;
}

QWidget* ReportsScreen::buildFiles() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, metrics().smallGap, 0, 0);
  layout->setSpacing(metrics().gap);
  auto* buttons = new QWidget(box);
  auto* flow = new FlowLayout(metrics().gap, buttons);
  flow->setContentsMargins(0, 0, 0, 0);
  const struct {
    ReportFile file;
    QString text;
    const char* objectName;
    Icon icon;
  } files[] = {
      {ReportFile::Pdf, tq("Report (PDF)"), "reportPdfButton", Icon::Document},
      {ReportFile::Balances, tq("Balances (Excel / CSV)"), "balancesCsvButton", Icon::Share},
      {ReportFile::Entries, tq("All entries (Excel / CSV)"), "entriesCsvButton", Icon::Share},
      {ReportFile::Tally, tq("Tally (XML)"), "tallyButton", Icon::Share},
      {ReportFile::GstRegister, tq("GST register + HSN (CSV)"), "gstRegisterButton", Icon::Share},
  };
  for (const auto& item : files) {
    auto* button = named(new QPushButton(item.text, buttons), item.objectName, item.text);
    button->setIcon(makeIcon(item.icon, color(ColorRole::Accent), metrics().iconSize));
    button->setCursor(Qt::PointingHandCursor);
    const ReportFile file = item.file;
    // range() is read at click time, so the file covers the period shown then. ReportFiles ignores
    // the click while busy or when no book is open.
    connect(button, &QPushButton::clicked, this, [this, file] { files_->save(file, range()); });
    flow->addWidget(button);
    // Kept so refresh can hide the register button along with the GST card.
    if (file == ReportFile::GstRegister) gstRegister_ = button;
  }
  layout->addWidget(buttons);

  progress_ = new QWidget(box);
  progress_->setObjectName(QStringLiteral("fileProgress"));
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(4, 0, 0, 0);
  auto* ring = new BusyRing(progress_);
  ring->setFixedSize(kProgressRingSize, kProgressRingSize);
  progressText_ = styledLabel(QString(), TextStyle::Muted, progress_);
  progressText_->setObjectName(QStringLiteral("fileProgressText"));
  progressRow->addWidget(ring);
  progressRow->addWidget(progressText_, 1);
  // Hidden until a file is started; the progress callback toggles it.
  progress_->hide();
  layout->addWidget(progress_);
  // One file at a time: the buttons wait while one is made.
  files_->setOnProgress([this, buttons](const QString& doing) {
    // A non-empty text shows the ring and disables every file button. The empty text sent on
    // finishing hides the ring and enables the buttons again.
    progressText_->setText(doing);
    progress_->setVisible(!doing.isEmpty());
    buttons->setEnabled(doing.isEmpty());
  });

  auto* card = new SectionCard(tq("Download / share"), box, Icon::Share, nullptr, this);
  card->setObjectName(QStringLiteral("filesCard"));
  return card;
}

void ReportsScreen::refresh() {
  Ledger& ledger = services_.ledger();
  // Without an open book nothing is recomputed, and the widgets keep whatever they last showed.
  if (!ledger.book()) return;
  const Currency& currency = ledger.currency();
  const DateRange period = range();
  // Formats minor units in the book's currency, as every figure below is shown.
  auto amount = [&currency](std::int64_t minor) { return qs(money(minor, currency)); };

  periodText_->setText(rangeText(period));
  periodText_->setAccessibleName(periodText_->text());

  // These totals are the whole book as it stands now, not limited to the period. The flows below
  // are the period's only.
  const KhataTotals totals = ledger.totals();
  const KhataPeriodFigures flows = khataPeriodFigures(ledger, period);
  willGet_->setValue(amount(totals.toGet));
  willGive_->setValue(amount(totals.toGive));
  creditGiven_->setValue(amount(flows.creditGiven));
  collected_->setValue(amount(flows.collected));
  cashIn_->setValue(amount(flows.cashIn));
  cashOut_->setValue(amount(flows.cashOut));

  // Each bar is scaled against the largest bucket: buckets of 500, 1000, 0, 0 and 250 give
  // fractions 0.5, 1, 0, 0 and 0.25. When every bucket is 0, all bars are set to 0 rather than
  // dividing by zero.
  const std::array<std::int64_t, 5> ages = ledger.ageing();
  const std::int64_t largest = *std::max_element(ages.begin(), ages.end());
  for (std::size_t i = 0; i < ages.size(); ++i) {
    ageBars_[i]->setFraction(largest > 0 ? double(ages[i]) / double(largest) : 0.0);
    ageAmounts_[i]->setText(amount(ages[i]));
  }

  // The list is refitted to the new row count, and when it is 0 the empty state takes the list's
  // place.
  debtors_->setDebtors(topDebtors(ledger, kMostOwing), currency);
  debtorList_->fitRows(debtors_->rowCount());
  debtorList_->setVisible(debtors_->rowCount() > 0);
  nobodyOwes_->setVisible(debtors_->rowCount() == 0);

  const PeriodGst gst = periodGst(ledger, period);
  // A book without bills hides both the card and the register button, and its GST amounts are left
  // untouched.
  gstCard_->setVisible(gst.bookHasBills);
  gstRegister_->setVisible(gst.bookHasBills);
  if (!gst.bookHasBills) return;
  gstAmounts_[0]->setText(amount(gst.salesTaxable));
  gstAmounts_[1]->setText(amount(gst.outputTax));
  gstAmounts_[2]->setText(amount(gst.purchasesTaxable));
  gstAmounts_[3]->setText(amount(gst.inputTax));
  // A net of 0 or more is tax to pay. A negative net is shown as a positive amount under the
  // credit caption, so -1500 shows as 1500 carried forward.
  const std::int64_t net = gst.net();
  netCaption_->setText(net >= 0 ? tq("GST to pay") : tq("GST credit carried forward"));
  netAmount_->setText(amount(net >= 0 ? net : -net));
  // The GST desk button is shown only when the book's currency code is INR.
  gstDesk_->setVisible(currency.code == "INR");
}

}  // namespace vk::ui
