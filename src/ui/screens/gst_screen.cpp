/*
 * The GST desk page builds one scrolling, centred column of cards and then keeps them in step with
 * the ledger. Changing the month, flipping the leave-out-IRN switch or any store change calls
 * recompute. recompute copies the month's records here and works the month out on a pool thread.
 * Only one run is ever in flight: changes made meanwhile set a flag, and the finishing run's
 * result is dropped for one fresh run. present fills every card from the finished GstMonth and
 * keeps it in shown_. The download buttons save that same kept result, so each file always matches
 * the counts on screen.
 */
#include "ui/screens/gst_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <array>

#include "core/gst/portal_results.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/book_screen.h"
#include "ui/screens/file_picker.h"
#include "ui/screens/gst_bills_model.h"
#include "ui/screens/gst_desk_page.h"
#include "ui/screens/gst_files.h"
#include "ui/theme/theme.h"
#include "ui/widgets/busy_ring.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"
#include "ui/widgets/section_card.h"
#include "ui/widgets/switch_tile.h"

namespace vk::ui {
namespace {

// The column is capped at this width and centred between two stretches, so wide windows get
// margins instead of long lines.
constexpr int kContentWidth = 760;
// Only this many problem lines go into the label; the toggle's count still states the full number.
constexpr std::size_t kShownProblems = 40;
constexpr int kBusyRingSize = 22;

// The portals' addresses, which the help lines name.
constexpr const char* kGstPortal = "www.gst.gov.in";
constexpr const char* kEinvoicePortal = "einvoice1.gst.gov.in";
constexpr const char* kEwayPortal = "ewaybillgst.gov.in";

// Month 1 to 12 picks the name at index month - 1, which relies on GstMonthKey keeping that range.
// For example, month 10 gives "October" followed by the year.
QString monthName(GstMonthKey month) {
  static const std::array<const char*, 12> kNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
  return tq(kNames[std::size_t(month.month - 1)]) + QLatin1Char(' ') + QString::number(month.year);
}

// Selectable, word-wrapped text with an object name, used for every help and message line on the
// page.
QLabel* wrappedLabel(const QString& text, TextStyle style, QWidget* parent, const char* name) {
  QLabel* label = styledLabel(text, style, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The "variant" property lets the style sheet draw the button as primary; the icon takes the
// window colour to stand out against it.
QPushButton* downloadButton(const char* name, QWidget* parent) {
  auto* button = named(new QPushButton(parent), name);
  button->setProperty("variant", "primary");
  button->setIcon(makeIcon(Icon::Download, color(ColorRole::Window), metrics().iconSize));
  button->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Keeps the accessible name the same as the visible text, since several button texts carry counts
// that change on every result.
void setButtonText(QPushButton* button, const QString& text) {
  button->setText(text);
  button->setAccessibleName(text);
}

// Builds the style sheet from the theme's colours and chip radius each time a chip is made.
QLabel* countChip(const QString& text, QWidget* parent) {
  QLabel* chip = styledLabel(text, TextStyle::Chip, parent);
  chip->setObjectName(QStringLiteral("countChip"));
  chip->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px;"
                                     " padding: 5px 12px;")
                          .arg(color(ColorRole::Field).name(), color(ColorRole::Outline).name())
                          .arg(metrics().radiusChip));
  return chip;
}

}  // namespace

// Pushes a new desk page onto the frame that holds the widget, and does nothing when no frame
// holds it.
void showGstScreen(QWidget* from, Services& services) {
  if (Frame* frame = Frame::of(from)) frame->push(new GstDeskPage(services));
}

// The widgets are built before the first recompute because recompute shows progress_ and sets
// import_. The observer then reruns the work on every ledger change.
GstDeskPage::GstDeskPage(Services& services, QWidget* parent)
    : QWidget(parent), services_(services), month_(deskStartMonth(services.ledger().today())) {
  setObjectName(QStringLiteral("gstScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageHeader(tq("GST returns & e-invoices"), this));
  layout->addWidget(buildContent(), 1);
  recompute();
  observe(this, services_.ledger().observers(), [this] { recompute(); });
}

// The content widget resizes with the scroll area, and the column inside it keeps the maximum
// width.
QWidget* GstDeskPage::buildContent() {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("gstScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  scroll->setWidget(content);
  auto* column = new QWidget(content);
  column->setMaximumWidth(kContentWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, metrics().pagePadding - 8, 0, metrics().pagePadding);
  layout->setSpacing(metrics().gap);
  layout->addWidget(buildMonthRow(column));
  layout->addWidget(buildProfileCard(column));
  layout->addWidget(buildGstr1(column));
  layout->addWidget(
      buildWaiting(einvoices_, tq("E-invoices (IRN)"), Icon::QrCode, "einvoices", column));
  layout->addWidget(buildWaiting(ewayBills_, tq("E-way bills"), Icon::Truck, "ewayBills", column));
  layout->addWidget(buildImport(column));
  layout->addWidget(buildGspCard(column));
  layout->addStretch();

  // The two equal stretches centre the column once the window is wider than the column.
  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(metrics().pagePadding, 0, metrics().pagePadding, 0);
  centring->addStretch();
  centring->addWidget(column, 1);
  centring->addStretch();
  return scroll;
}

// Each arrow's lambda keeps its step, so a click shifts the current month_ by one month either way
// and recomputes through showMonth.
QWidget* GstDeskPage::buildMonthRow(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(metrics().glowMargin, 0, metrics().glowMargin, 0);
  auto arrow = [&](Icon icon, const char* name, const QString& tip, int step) {
    auto* button = named(new QToolButton(row), name, tip);
    button->setToolTip(tip);
    button->setIcon(makeIcon(icon, color(ColorRole::Text), metrics().iconSize + 4));
    button->setIconSize(QSize(metrics().iconSize + 4, metrics().iconSize + 4));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this,
            [this, step] { showMonth(shiftMonth(month_, step)); });
    return button;
  };
  monthLabel_ = styledLabel(QString(), TextStyle::Title, row);
  monthLabel_->setObjectName(QStringLiteral("monthName"));
  monthLabel_->setAlignment(Qt::AlignCenter);
  monthLabel_->setMinimumWidth(220);

  progress_ = new QWidget(row);
  progress_->setObjectName(QStringLiteral("monthProgress"));
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(0, 0, 0, 0);
  auto* ring = new BusyRing(progress_);
  ring->setFixedSize(kBusyRingSize, kBusyRingSize);
  progressRow->addWidget(ring);
  progressRow->addWidget(styledLabel(tq("Working out the month…"), TextStyle::Muted, progress_));
  // The month's name stays put as the ring comes and goes.
  QSizePolicy keepPlace = progress_->sizePolicy();
  // The hidden ring keeps its space, so the month name does not jump each time a run starts or
  // ends.
  keepPlace.setRetainSizeWhenHidden(true);
  progress_->setSizePolicy(keepPlace);

  layout->addStretch();
  layout->addWidget(arrow(Icon::ChevronLeft, "previousMonth", tq("Previous month"), -1));
  layout->addWidget(monthLabel_);
  layout->addWidget(arrow(Icon::ChevronRight, "nextMonth", tq("Next month"), 1));
  layout->addSpacing(metrics().gap);
  layout->addWidget(progress_);
  layout->addStretch();
  monthLabel_->setText(monthName(month_));
  return row;
}

// The card stays hidden until a result reports an incomplete seller. Clicking it opens the book
// screen of the current book.
QWidget* GstDeskPage::buildProfileCard(QWidget* parent) {
  auto* card = named(new RowButton(parent), "addProfileCard",
                     tq("Add your GSTIN, address, city, PIN code and state"));
  auto* symbol = new QLabel(card);
  symbol->setPixmap(iconPixmap(Icon::Warning, color(ColorRole::Warning), metrics().iconSize + 4,
                               devicePixelRatioF()));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(wrappedLabel(tq("Add your GSTIN, address, city, PIN code and state"),
                                TextStyle::Heading, card, "addProfileTitle"));
  texts->addWidget(
      wrappedLabel(tq("Every GST file needs them"), TextStyle::Muted, card, "addProfileText"));
  auto* chevron = new QLabel(card);
  chevron->setPixmap(iconPixmap(Icon::ChevronRight, color(ColorRole::Muted), metrics().iconSize,
                                devicePixelRatioF()));
  card->row()->addWidget(symbol);
  card->row()->addLayout(texts, 1);
  card->row()->addWidget(chevron);
  connect(card, &RowButton::clicked, this,
          [this] { showBookScreen(this, services_, services_.ledger().cur()); });
  profileCard_ = new HudPanel(parent, 0.4, color(ColorRole::Warning));
  profileCard_->setObjectName(QStringLiteral("profileCard"));
  auto* layout = new QVBoxLayout(profileCard_);
  layout->addWidget(card);
  profileCard_->hide();
  return profileCard_;
}

// Builds the GSTR-1 card. Its chips, switch, problem list and warnings are empty here and are
// filled by presentGstr1 on each result.
QWidget* GstDeskPage::buildGstr1(QWidget* parent) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  auto* chipsBox = new QWidget(body);
  chipsBox->setObjectName(QStringLiteral("gstr1Counts"));
  // The chips are deleted and rebuilt on each result, because their counts change with the month.
  chips_ = new FlowLayout(metrics().smallGap + 2, chipsBox);
  layout->addWidget(chipsBox);

  // This first switch has no title. presentGstr1 swaps in a titled tile carrying the skipped-IRN
  // count once a result arrives.
  leaveOutIrnSwitch_ = named(
      new SwitchTile(QString(), tq("The portal fills them in from the e-invoice system"), body),
      "leaveOutIrn");
  leaveOutIrnSwitch_->setChecked(leaveOutIrn_);
  // The choice changes what GSTR-1 holds, so it starts a new run rather than just redrawing.
  connect(leaveOutIrnSwitch_, &SwitchTile::toggled, this, [this](bool on) {
    leaveOutIrn_ = on;
    recompute();
  });
  layout->addWidget(leaveOutIrnSwitch_);

  ready_ = new QWidget(body);
  ready_->setObjectName(QStringLiteral("gstr1Ready"));
  auto* readyRow = new QHBoxLayout(ready_);
  readyRow->setContentsMargins(0, 0, 0, 0);
  auto* check = new QLabel(ready_);
  check->setPixmap(
      iconPixmap(Icon::Check, color(ColorRole::MoneyIn), metrics().iconSize, devicePixelRatioF()));
  QLabel* readyText = styledLabel(tq("Ready"), TextStyle::Heading, ready_);
  setTextColor(readyText, ColorRole::MoneyIn);
  readyRow->addWidget(check);
  readyRow->addWidget(readyText, 1);
  layout->addWidget(ready_);

  problemsToggle_ = named(new QToolButton(body), "problemsToggle");
  problemsToggle_->setCheckable(true);
  problemsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  problemsToggle_->setCursor(Qt::PointingHandCursor);
  problemsToggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(problemsToggle_, &QToolButton::toggled, this, [this](bool open) { showProblems(open); });
  layout->addWidget(problemsToggle_);
  problems_ = wrappedLabel(QString(), TextStyle::Body, body, "gstr1Problems");
  problems_->hide();
  layout->addWidget(problems_);
  gstr1Warnings_ = wrappedLabel(QString(), TextStyle::Small, body, "gstr1Warnings");
  layout->addWidget(gstr1Warnings_);

  gstr1Download_ = downloadButton("downloadGstr1", body);
  setButtonText(gstr1Download_, tq("Download GSTR-1 JSON"));
  connect(gstr1Download_, &QPushButton::clicked, this, [this] { downloadGstr1(); });
  layout->addWidget(gstr1Download_, 0, Qt::AlignLeft);
  layout->addWidget(wrappedLabel(
      qs(kGstPortal) + tq(" → Returns Dashboard → GSTR-1 → Prepare Offline → Upload. Check the "
                          "summary on the portal, then file with OTP / DSC."),
      TextStyle::Small, body, "gstr1Help"));

  // The return's own name, the same in every language.
  auto* card = new SectionCard(QStringLiteral("GSTR-1"), body, Icon::Document, nullptr, parent);
  card->setObjectName(QStringLiteral("gstr1Section"));
  return card;
}

// Builds one e-document card and stores its widgets in the section, so presentWaiting can fill
// either card the same way.
QWidget* GstDeskPage::buildWaiting(WaitingSection& section, const QString& title, Icon icon,
                                   const char* name, QWidget* parent) {
  const QString prefix = QString::fromLatin1(name);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  section.summary = styledLabel(QString(), TextStyle::Heading, body);
  section.summary->setObjectName(prefix + QStringLiteral("Summary"));
  section.summary->setWordWrap(true);
  layout->addWidget(section.summary);

  // The model is parented to the page and the delegate to the list, so both go away with their
  // owners.
  section.model = new GstBillsModel(this);
  section.list = new ListView(body);
  section.list->setObjectName(prefix + QStringLiteral("List"));
  section.list->setAccessibleName(title);
  section.list->setModel(section.model);
  section.list->setItemDelegate(new GstBillDelegate(section.list));
  // The list has no scroll bar of its own; presentWaiting sizes it to its rows, so the page's
  // scroll area does the scrolling.
  section.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows carry the bill's uid, so choosing a row opens that bill.
  section.list->setOnChoose([this](const QModelIndex& index) {
    showBillView(this, services_, toStd(index.data(GstBillsModel::UidRole).toString()));
  });
  layout->addWidget(section.list);
  section.warnings = wrappedLabel(QString(), TextStyle::Small, body, "");
  section.warnings->setObjectName(prefix + QStringLiteral("Warnings"));
  layout->addWidget(section.warnings);

  // The QByteArray keeps the Latin-1 name alive while downloadButton reads its characters, for
  // example "download_einvoices".
  const QByteArray buttonName = (QStringLiteral("download_") + prefix).toLatin1();
  section.download = downloadButton(buttonName.constData(), body);
  layout->addWidget(section.download, 0, Qt::AlignLeft);
  // The card is told apart by its address, so each button saves its own kind of file.
  const bool einvoices = &section == &einvoices_;
  connect(section.download, &QPushButton::clicked, this,
          [this, einvoices] { einvoices ? downloadEinvoices() : downloadEwayBills(); });
  const QString help =
      einvoices ? tq("Needed when your yearly turnover is over ₹5 crore. Upload:") +
                      QLatin1Char(' ') + qs(kEinvoicePortal) +
                      tq(" → e-Invoice → Bulk Upload. Then bring the IRNs back with Import "
                         "below, or on each bill.")
                : tq("Add the vehicle number on each bill first (E-way bill → Transport). "
                     "Upload:") +
                      QLatin1Char(' ') + qs(kEwayPortal) + tq(" → e-Way Bill → Generate Bulk.");
  layout->addWidget(wrappedLabel(help, TextStyle::Small, body, "help"));

  auto* card = new SectionCard(title, body, icon, nullptr, parent);
  card->setObjectName(prefix + QStringLiteral("Section"));
  return card;
}

// The import button is hidden whenever the ledger cannot be written; recompute updates this on
// every change.
QWidget* GstDeskPage::buildImport(QWidget* parent) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  layout->addWidget(wrappedLabel(
      tq("Import the results file the portal gives back (JSON, or the Excel sheet saved as CSV). "
         "IRNs, acknowledgement numbers, signed QR codes and e-way bill numbers go onto the "
         "matching bills by bill number."),
      TextStyle::Muted, body, "importText"));
  import_ =
      named(new QPushButton(tq("Import results"), body), "importResults", tq("Import results"));
  import_->setIcon(makeIcon(Icon::StockIn, color(ColorRole::Accent), metrics().iconSize));
  import_->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  import_->setCursor(Qt::PointingHandCursor);
  connect(import_, &QPushButton::clicked, this, [this] { importResults(); });
  layout->addWidget(import_, 0, Qt::AlignLeft);
  auto* card = new SectionCard(tq("Numbers from the portal"), body, Icon::Link, nullptr, parent);
  card->setObjectName(QStringLiteral("importSection"));
  return card;
}

QWidget* GstDeskPage::buildGspCard(QWidget* parent) {
  auto* card = new HudPanel(parent, 0.3, color(ColorRole::Secondary));
  card->setObjectName(QStringLiteral("gspCard"));
  card->setPadding(14);
  auto* row = new QHBoxLayout(card);
  row->setSpacing(metrics().gap);
  auto* symbol = new QLabel(card);
  symbol->setPixmap(iconPixmap(Icon::Info, color(ColorRole::Secondary), metrics().iconSize + 4,
                               devicePixelRatioF()));
  row->addWidget(symbol, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(
      wrappedLabel(tq("Send straight from the app?"), TextStyle::Heading, card, "gspTitle"));
  texts->addWidget(wrappedLabel(
      tq("Filing and IRN without uploading files needs a GSP (GST Suvidha Provider) account in "
         "your name. Until then, these files do the same job through the portals."),
      TextStyle::Muted, card, "gspText"));
  row->addLayout(texts, 1);
  return card;
}

void GstDeskPage::showMonth(GstMonthKey month) {
  month_ = month;
  monthLabel_->setText(monthName(month_));
  recompute();
}

// The import button's visibility is updated even when a run is already going. For example, three
// store changes during one run set rerun_ three times, but they cause only one more run.
void GstDeskPage::recompute() {
  import_->setVisible(services_.ledger().canWrite());
  if (running_) {
    rerun_ = true;
    return;
  }
  running_ = true;
  rerun_ = false;
  progress_->show();
  // The copy is made here, on the store's thread. The worker then only ever sees its own copy,
  // moved into the lambda.
  GstMonthInput input = copyMonthInput(services_.ledger(), month_, leaveOutIrn_);
  // With the page as context, the continuation runs on the page's thread, so it can touch widgets
  // and the flags.
  QtConcurrent::run([input = std::move(input)]() mutable {
    return workOutMonth(std::move(input));
  }).then(this, [this](GstMonth month) {
    running_ = false;
    // A result made before the latest change is dropped, and the progress ring stays up for the
    // next run.
    if (rerun_) {
      recompute();
      return;
    }
    progress_->hide();
    present(std::move(month));
  });
}

// The result is kept so the downloads later save exactly the bytes these counts came from.
void GstDeskPage::present(GstMonth month) {
  shown_ = std::move(month);
  const GstMonth& shown = *shown_;
  profileCard_->setVisible(!shown.sellerComplete);
  presentGstr1(shown);
  presentWaiting(einvoices_, shown.einvoices, tq("B2B bills without an IRN"),
                 tq("No B2B bills waiting for an IRN this month."));
  // The ready count is shown on the button, matching the bills that go into the file.
  setButtonText(einvoices_.download, tq("Download e-invoice JSON") + QStringLiteral(" (") +
                                         QString::number(shown.einvoices.ready) + QLatin1Char(')'));
  presentWaiting(ewayBills_, shown.ewayBills, tq("sales over ₹50,000 without an e-way bill"),
                 tq("No sales over ₹50,000 waiting for an e-way bill this month."));
  setButtonText(ewayBills_.download, tq("Download e-way bill JSON") + QStringLiteral(" (") +
                                         QString::number(shown.ewayBills.ready) + QLatin1Char(')'));
}

// Redraws the GSTR-1 card. The old chips are taken out of the flow layout, and both each widget
// and its layout item are deleted before the new chips are added.
void GstDeskPage::presentGstr1(const GstMonth& month) {
  const Gstr1& gstr1 = month.gstr1;
  while (QLayoutItem* item = chips_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const Gstr1Counts& counts = gstr1.counts;
  // The portal's own section names stay in English; the credit-note ones are explained.
  const std::array<std::pair<QString, std::int64_t>, 6> sections{{
      {QStringLiteral("B2B"), counts.b2b},
      {QStringLiteral("B2C large"), counts.b2cl},
      {QStringLiteral("B2C small"), counts.b2cs},
      {tq("Credit notes (registered)"), counts.cdnr},
      {tq("Credit notes (unregistered)"), counts.cdnur},
      {tq("HSN rows"), counts.hsn},
  }};
  QWidget* chipsBox = chips_->parentWidget();
  for (const auto& [label, count] : sections)
    chips_->addWidget(countChip(label + QStringLiteral(": ") + QString::number(count), chipsBox));

  // The switch's title carries the number of bills left out for having an IRN.
  const QString irnTitle = tq("Leave out bills that already have an IRN") + QStringLiteral(" (") +
                           QString::number(gstr1.skippedIrn) + QLatin1Char(')');
  // The tile's title is fixed: a new count makes a new tile in the same place.
  if (leaveOutIrnSwitch_->accessibleName() != irnTitle) {
    auto* tile =
        named(new SwitchTile(irnTitle, tq("The portal fills them in from the e-invoice system"),
                             leaveOutIrnSwitch_->parentWidget()),
              "leaveOutIrn");
    tile->setChecked(leaveOutIrn_);
    connect(tile, &SwitchTile::toggled, this, [this](bool on) {
      leaveOutIrn_ = on;
      recompute();
    });
    // replaceWidget returns the layout item that held the old tile; that item is deleted here, and
    // the tile itself is deleted on the next line.
    delete leaveOutIrnSwitch_->parentWidget()->layout()->replaceWidget(leaveOutIrnSwitch_, tile);
    delete leaveOutIrnSwitch_;
    leaveOutIrnSwitch_ = tile;
  }
  // The switch matters only when some bill was left out for having an IRN, so it stays hidden when
  // none was.
  leaveOutIrnSwitch_->setVisible(gstr1.skippedIrn > 0);

  const bool clean = gstr1.problems.empty();
  ready_->setVisible(clean);
  problemsToggle_->setVisible(!clean);
  problemsToggle_->setText(QString::number(gstr1.problems.size()) + QLatin1Char(' ') +
                           tq("to fix first"));
  problemsToggle_->setAccessibleName(problemsToggle_->text());
  QStringList lines;
  for (std::size_t i = 0; i < gstr1.problems.size() && i < kShownProblems; ++i)
    lines << QStringLiteral("• ") + qs(gstr1.problems[i]);
  problems_->setText(lines.join(QLatin1Char('\n')));
  // The toggle's checked state survives recomputes, so an open list stays open. The list closes
  // when there is nothing to fix.
  showProblems(!clean && problemsToggle_->isChecked());

  QStringList warnings;
  for (const BillWarning& warning : gstr1.warnings)
    warnings << qs(warning.billNo) + QStringLiteral(": ") + qs(warning.text);
  gstr1Warnings_->setText(warnings.join(QLatin1Char('\n')));
  gstr1Warnings_->setVisible(!warnings.isEmpty());

  // The GSTR-1 download needs at least one bill dated in the month.
  gstr1Download_->setEnabled(month.hasBills);
}

// Keeps the problem list hidden whenever the toggle itself is hidden, even if the toggle was left
// checked.
void GstDeskPage::showProblems(bool open) {
  problemsToggle_->setIcon(makeIcon(open ? Icon::ChevronUp : Icon::ChevronDown,
                                    color(ColorRole::Warning), metrics().iconSize));
  setTextColor(problemsToggle_, ColorRole::Warning);
  problems_->setVisible(open && problemsToggle_->isVisible());
}

// The summary reads, for example, "3 B2B bills without an IRN · 2 ready". With no waiting bills it
// reads the none text instead.
void GstDeskPage::presentWaiting(WaitingSection& section, const WaitingDocuments& documents,
                                 const QString& waitingText, const QString& noneText) {
  section.summary->setText(
      documents.waiting == 0 ? noneText
                             : QString::number(documents.waiting) + QLatin1Char(' ') + waitingText +
                                   QStringLiteral(" · ") + QString::number(documents.ready) +
                                   QLatin1Char(' ') + tq("ready"));
  section.model->setBills(documents.shown, services_.ledger().currency());
  // The list is sized to its rows, at most 30, and hidden when there are none.
  section.list->fitRows(int(documents.shown.size()));
  section.list->setVisible(!documents.shown.empty());
  QStringList warnings;
  for (const std::string& warning : documents.warnings) warnings << qs(warning);
  section.warnings->setText(warnings.join(QLatin1Char('\n')));
  section.warnings->setVisible(!warnings.isEmpty());
  // Download is possible only when at least one bill has no problems.
  section.download->setEnabled(documents.ready > 0);
}

// Nothing is saved before the first result arrives; the tests match the conditions that enable the
// buttons.
void GstDeskPage::downloadGstr1() {
  if (shown_ && shown_->hasBills) savePortalFile(this, shown_->gstr1Bytes, shown_->gstr1FileName);
}

void GstDeskPage::downloadEinvoices() {
  if (shown_ && shown_->einvoices.ready > 0)
    savePortalFile(this, shown_->einvoices.fileBytes, shown_->einvoices.fileName);
}

void GstDeskPage::downloadEwayBills() {
  if (shown_ && shown_->ewayBills.ready > 0)
    savePortalFile(this, shown_->ewayBills.fileBytes, shown_->ewayBills.fileName);
}

// Offers JSON, CSV and text files. A file that cannot be read gets a notice, and nothing is
// applied.
void GstDeskPage::importResults() {
  if (!services_.ledger().canWrite()) return;
  pickAndReadFile(this, services_, tq("Import results"),
                  {QStringLiteral("json"), QStringLiteral("csv"), QStringLiteral("txt")},
                  [this](const QString&, std::optional<std::string> bytes) {
                    if (!bytes) return showNotice(this, tq("That file could not be read."));
                    importText(*bytes);
                  });
}

// The write check is repeated here because the ledger can become read-only between the click and
// the file being read.
void GstDeskPage::importText(const std::string& text) {
  if (!services_.ledger().canWrite()) return;
  const PortalImportResult result = applyPortalResults(services_.ledger(), text);
  // Shown for six seconds, as a notice with an action stays.
  showNotice(this, portalResultsMessage(result), {tq("OK"), [] {}});
}

}  // namespace vk::ui
