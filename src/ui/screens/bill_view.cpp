/*
 * Builds and keeps up to date the page of one bill, found by its uid in the ledger. The
 * constructor builds the title-bar buttons and a stack of two states: the scrolled bill content,
 * and a "deleted" label. It then fills them once and calls refresh again after every store change.
 * refresh looks the record up anew through bill() and rewrites every label, switching to the
 * deleted state when the record is gone, deleted or not a bill. Each action also calls bill()
 * first and does nothing without a bill. Share and print go through BillDocuments, whose progress
 * callback locks those three buttons while it works.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/billing/bill_calc.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/print/messages.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "platform/links.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_display.h"
#include "ui/screens/bill_documents.h"
#include "ui/screens/bill_editor.h"
#include "ui/screens/bill_lines_model.h"
#include "ui/screens/bill_totals_panel.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/bill_view_page.h"
#include "ui/screens/edocs_card.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/busy_ring.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/scrolling_column.h"
#include "ui/widgets/section_card.h"

namespace vk::ui {
namespace {

constexpr int kContentWidth = 720;
// Type size handed to GlowAmount for the big total in the header panel.
constexpr double kTotalSize = 34;
constexpr int kProgressRingSize = 26;

// Fields only this page reads: an IRN makes edit ask first, notes are shown under the totals, and
// ref is shown after "Against" in the dates line.
const Key kIrn{"irn"};
const Key kNotes{"notes"};
const Key kRef{"ref"};

// For texts of any length: word-wrapped and selectable with the mouse, with an object name set
// from a Latin-1 C string.
QLabel* wrapped(const QString& text, TextStyle style, QWidget* parent, const char* name) {
  QLabel* label = styledLabel(text, style, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

void showBillView(QWidget* from, Services& services, const std::string& billUid) {
  // Nothing is pushed when `from` sits in no Frame.
  if (Frame* frame = Frame::of(from)) frame->push(new BillViewPage(services, billUid));
}

BillViewPage::BillViewPage(Services& services, std::string billUid, QWidget* parent)
    : QWidget(parent),
      services_(services),
      uid_(std::move(billUid)),
      header_(new PageHeader(QString(), this)),
      editButton_(named(new QToolButton(header_), "editButton", tq("Edit"))),
      deleteButton_(named(new QToolButton(header_), "deleteButton", tq("Delete"))),
      states_(new QStackedWidget(this)),
      documents_(new BillDocuments(services, this)) {
  setObjectName(QStringLiteral("billView"));
  // Title-bar icons are drawn two pixels larger than the theme's icon size, and the buttons are
  // sized to match.
  const int iconSize = metrics().iconSize + 2;
  editButton_->setToolTip(tq("Edit") + QStringLiteral(" (Ctrl+E)"));
  editButton_->setIcon(makeIcon(Icon::Edit, color(ColorRole::Text), iconSize));
  deleteButton_->setToolTip(tq("Delete"));
  deleteButton_->setIcon(makeIcon(Icon::Trash, color(ColorRole::MoneyOut), iconSize));
  for (QToolButton* button : {editButton_, deleteButton_}) {
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    header_->trailing()->addWidget(button);
  }
  // Clicks and the shortcuts below call the same methods, so the role checks inside edit and
  // remove cover both.
  connect(editButton_, &QToolButton::clicked, this, [this] { edit(); });
  connect(deleteButton_, &QToolButton::clicked, this, [this] { remove(); });

  deleted_ = styledLabel(tq("This entry was deleted."), TextStyle::Muted, states_);
  deleted_->setObjectName(QStringLiteral("deletedText"));
  deleted_->setAlignment(Qt::AlignCenter);
  // buildContent must run here: it creates eDocuments_, used just below, and scroll_, which
  // refresh switches to.
  states_->addWidget(buildContent());
  states_->addWidget(deleted_);
  // When no card is returned, the e-documents slot stays empty.
  if (QWidget* card = createEDocumentsCard(services_, uid_)) eDocuments_->addWidget(card);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(states_, 1);

  // WidgetWithChildrenShortcut makes the keys act only while focus is inside this page. The
  // shortcuts exist even when edit or delete is hidden, which is why those methods check the role
  // themselves.
  auto shortcut = [this](const QKeySequence& keys, void (BillViewPage::*action)()) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(s, &QShortcut::activated, this, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &BillViewPage::edit);
  shortcut(QKeySequence::Delete, &BillViewPage::remove);
  shortcut(QKeySequence::Print, &BillViewPage::printA4);

  // An empty text from BillDocuments means the work is over (see showProgress).
  documents_->setOnProgress([this](const QString& doing) { showProgress(doing); });
  // Fills the page now, then again on every ledger change, so an edit or a deletion made elsewhere
  // shows here.
  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

QWidget* BillViewPage::buildContent() {
  // The scroll area becomes the first state of states_; the column inside it holds every section.
  const ScrollingColumn page = scrollingColumn("billScroll", kContentWidth, states_);
  scroll_ = page.area;
  QWidget* column = page.column;
  auto* layout = new QVBoxLayout(column);
  // The top margin is 8 px less than the page padding, and the bottom margin is the full padding.
  layout->setContentsMargins(0, metrics().pagePadding - 8, 0, metrics().pagePadding);
  layout->setSpacing(metrics().gap);

  layout->addWidget(buildHeaderPanel(column));

  lines_ = new BillLinesModel(BillLinesModel::Style::View, this);
  linesView_ = makeLinesView(lines_, false, "billLines", column);
  linesView_->setAccessibleName(tq("Items"));
  // The item list is read-only here: no focus, no selection, and an arrow cursor so rows do not
  // look clickable.
  linesView_->setFocusPolicy(Qt::NoFocus);
  linesView_->viewport()->setCursor(Qt::ArrowCursor);
  linesView_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(new SectionCard(tq("Items"), linesView_, Icon::Bills, nullptr, column));

  totals_ = new BillTotalsPanel(column);
  // Parented to the totals panel and put in its footer, so the amount in words sits under the
  // figures.
  words_ = wrapped(QString(), TextStyle::Small, totals_, "amountInWords");
  totals_->footer()->addWidget(words_);
  layout->addWidget(totals_);

  notes_ = wrapped(QString(), TextStyle::Body, column, "billNotes");
  addedBy_ = wrapped(QString(), TextStyle::Muted, column, "addedBy");
  layout->addWidget(linedUp(notes_));
  layout->addWidget(linedUp(addedBy_));
  layout->addWidget(linedUp(buildActions(column)));

  // The GST desk's e-documents card (e-invoice and e-way bill) goes here, for bills that can
  // have them.
  eDocuments_ = new QVBoxLayout;
  eDocuments_->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(eDocuments_);
  // The stretch keeps a short bill at the top of the scroll area.
  layout->addStretch();
  return scroll_;
}

QWidget* BillViewPage::buildHeaderPanel(QWidget* parent) {
  // The tint is left to refresh, which colours the panel by the bill's type.
  headerPanel_ = new HudPanel(parent, 0.55);
  headerPanel_->setObjectName(QStringLiteral("billHeader"));
  auto* layout = new QVBoxLayout(headerPanel_);
  layout->setSpacing(4);
  partyName_ = wrapped(QString(), TextStyle::Title, headerPanel_, "partyName");
  dates_ = wrapped(QString(), TextStyle::Muted, headerPanel_, "billDates");
  total_ = new GlowAmount(kTotalSize, headerPanel_);
  total_->setObjectName(QStringLiteral("billTotal"));
  payment_ = wrapped(QString(), TextStyle::Heading, headerPanel_, "paymentLine");
  layout->addWidget(partyName_);
  layout->addWidget(dates_);
  layout->addSpacing(metrics().smallGap);
  layout->addWidget(total_);
  layout->addWidget(payment_);
  return headerPanel_;
}

QPushButton* BillViewPage::actionButton(const QString& text, const char* objectName, Icon icon,
                                        QWidget* parent) {
  auto* button = named(new QPushButton(text, parent), objectName, text);
  // Action buttons carry their icon in the accent colour at the theme's icon size.
  button->setIcon(makeIcon(icon, color(ColorRole::Accent), metrics().iconSize));
  button->setIconSize(QSize(metrics().iconSize, metrics().iconSize));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QWidget* BillViewPage::buildActions(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  auto* buttons = new QWidget(box);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(metrics().smallGap + 2);
  share_ = actionButton(tq("Share PDF"), "sharePdfButton", Icon::Share, buttons);
  receipt_ = actionButton(tq("Print receipt"), "printReceiptButton", Icon::Print, buttons);
  a4_ = actionButton(tq("Print A4"), "printA4Button", Icon::Print, buttons);
  // The application's name, the same in every language.
  whatsapp_ = actionButton(QStringLiteral("WhatsApp"), "whatsappButton", Icon::Chat, buttons);
  salesReturn_ = actionButton(tq("Sales return"), "salesReturnButton", Icon::Return, buttons);
  // A stretch of 1 on each gives the visible buttons equal shares of the row.
  for (QPushButton* button : {share_, receipt_, a4_, whatsapp_, salesReturn_})
    row->addWidget(button, 1);
  connect(share_, &QPushButton::clicked, this, [this] { sharePdf(); });
  connect(receipt_, &QPushButton::clicked, this, [this] { printReceipt(); });
  connect(a4_, &QPushButton::clicked, this, [this] { printA4(); });
  connect(whatsapp_, &QPushButton::clicked, this, [this] { sendWhatsApp(); });
  connect(salesReturn_, &QPushButton::clicked, this, [this] { salesReturn(); });
  layout->addWidget(buttons);

  progress_ = new QWidget(box);
  progress_->setObjectName(QStringLiteral("documentProgress"));
  auto* progressRow = new QHBoxLayout(progress_);
  progressRow->setContentsMargins(4, 0, 0, 0);
  auto* ring = new BusyRing(progress_);
  ring->setFixedSize(kProgressRingSize, kProgressRingSize);
  progressText_ = styledLabel(QString(), TextStyle::Muted, progress_);
  progressRow->addWidget(ring);
  progressRow->addWidget(progressText_, 1);
  // Hidden until showProgress gets a non-empty text.
  progress_->hide();
  layout->addWidget(progress_);
  return box;
}

const Rec* BillViewPage::bill() const {
  const Rec* found = services_.ledger().get(uid_);
  // Null when the uid is unknown, the record is marked deleted, or its kind is not "bill". Callers
  // look it up afresh each time instead of keeping the pointer across store changes.
  return found && !found->del && found->k == "bill" ? found : nullptr;
}

void BillViewPage::refresh() {
  Ledger& ledger = services_.ledger();
  const Rec* shown = bill();
  // Edit and delete show only for a live bill, and each only when the ledger allows writing or
  // deleting.
  editButton_->setVisible(shown && ledger.canWrite());
  deleteButton_->setVisible(shown && ledger.canDelete());
  // A missing bill clears the title and shows the "deleted" label in place of the content.
  if (!shown) {
    header_->setTitle(QString());
    states_->setCurrentWidget(deleted_);
    return;
  }
  states_->setCurrentWidget(scroll_);
  // A bill without a type is treated as a sale.
  const std::string type = shown->s(keys::type, "sale");
  const std::string no = shown->s(keys::no);
  header_->setTitle(qs(billTitle(type)) + QLatin1Char(' ') + qs(no));

  // The currency of the bill's own book, which need not be the current book.
  const Currency& currency = ledger.currencyFor(shown->book);
  const QColor accent = color(billLook(type).role);
  const Date today = ledger.today();
  headerPanel_->setTint(accent);
  partyName_->setText(billPartyName(ledger, *shown));
  // Due and against parts are appended only when their fields are not empty. A bill with no due
  // date and ref "INV-7" reads "<day> · Against INV-7".
  QString dates = qs(dayLabel(shown->s(keys::date), today));
  if (const std::string due = shown->s(keys::due); !due.empty())
    dates += QStringLiteral(" · ") + tq("Due") + QLatin1Char(' ') + qs(dayLabel(due, today));
  if (const std::string ref = shown->s(kRef); !ref.empty())
    dates += QStringLiteral(" · ") + tq("Against") + QLatin1Char(' ') + qs(ref);
  dates_->setText(dates);
  const Payment payment = paymentOf(ledger, *shown);
  total_->setAmount(qs(money(payment.total, currency)), accent);
  payment_->setText(paymentLine(payment, currency));
  // The payment line's colour follows the payment state that paymentRole picks.
  setTextColor(payment_, paymentRole(payment));

  const Value* lines = shown->data.find(keys::lines);
  // A missing or non-array "lines" field gives an empty list instead of failing.
  lines_->setLines(lines && lines->array() ? *lines->array() : Array(), currency);
  // Called after setLines so the view is fitted to the new rows.
  fitLinesView(linesView_);
  // Totals are worked out from the stored data at the currency's decimals, and the amount in words
  // uses the same total.
  const BillTotals totals = billTotals(shown->data, currency.decimals);
  totals_->setTotals(totals, currency);
  words_->setText(qs(amountInWords(totals.total, currency)));

  const std::string notes = shown->s(kNotes);
  notes_->setText(qs(notes));
  // Empty notes and an empty author hide their labels; the text is still set so the labels stay in
  // step.
  notes_->setVisible(!notes.empty());
  const std::string by = shown->s(keys::by);
  addedBy_->setText(tq("Added by") + QLatin1Char(' ') + qs(by));
  addedBy_->setVisible(!by.empty());

  const std::string partyUid = shown->s(keys::party);
  // No party uid means no lookup, and then the WhatsApp button is hidden.
  const Rec* party = partyUid.empty() ? nullptr : ledger.get(partyUid);
  // WhatsApp shows only for a party whose phone is non-blank after trimming.
  whatsapp_->setVisible(party && !trim(party->s(keys::phone)).empty());
  // Sales returns start only from a sale, and only for a role that can write.
  salesReturn_->setVisible(type == "sale" && ledger.canWrite());
}

void BillViewPage::showProgress(const QString& doing) {
  // Only share and the two prints are locked while busy; WhatsApp and sales return stay usable.
  const bool busy = !doing.isEmpty();
  progressText_->setText(doing);
  progress_->setVisible(busy);
  for (QPushButton* button : {share_, receipt_, a4_}) button->setEnabled(!busy);
}

void BillViewPage::edit() {
  const Rec* shown = bill();
  // Needed because the Ctrl+E shortcut fires even when the button is hidden.
  if (!shown || !services_.ledger().canWrite()) return;
  auto openEditor = [this] {
    Frame* frame = Frame::of(this);
    if (!frame) return;
    BillEditorRequest request;
    // The uid is copied into the request before the page is popped.
    request.editUid = uid_;
    // The editor takes this page's place.
    frame->pop();
    showBillEditor(frame, services_, std::move(request));
  };
  // Without an IRN the editor opens at once. With one, openEditor runs as the confirm's action,
  // after the warning.
  if (shown->s(kIrn).empty()) {
    openEditor();
    return;
  }
  confirm(this,
          {tq("This invoice has an IRN"),
           tq("Changes here do not reach the GST system. To change an e-invoice, cancel the IRN "
              "on the portal (within 24 hours) and make a new invoice, or issue a credit note."),
           tq("Edit anyway")},
          openEditor);
}

void BillViewPage::remove() {
  const Rec* shown = bill();
  // The Delete key reaches here with the button hidden too, so the role is checked again.
  if (!shown || !services_.ledger().canDelete()) return;
  // The number is taken now and captured by value, for the confirm text and the later undo notice.
  const QString no = qs(shown->s(keys::no));
  confirm(this,
          {tq("Delete"),
           no + QStringLiteral(" — ") + tq("its khata entries and stock movement are removed too."),
           tq("Delete")},
          [this, no] {
            Frame* frame = Frame::of(this);
            // The record is deleted even when the page has no frame; the undo action is only
            // offered through a notice when a frame exists.
            UndoAction undo = services_.ledger().deleteRecord(uid_);
            if (!frame) return;
            frame->pop();
            showUndoNotice(frame, no + QLatin1Char(' ') + tq("deleted"), std::move(undo));
          });
}

void BillViewPage::sharePdf() {
  // Share and both prints pass the live record to BillDocuments and do nothing when the bill is
  // gone.
  if (const Rec* shown = bill()) documents_->share(*shown);
}

void BillViewPage::printReceipt() {
  if (const Rec* shown = bill()) documents_->printReceipt(*shown);
}

void BillViewPage::printA4() {
  if (const Rec* shown = bill()) documents_->printA4(*shown);
}

void BillViewPage::sendWhatsApp() {
  const Rec* shown = bill();
  const Ledger& ledger = services_.ledger();
  const Rec* book = shown ? ledger.get(shown->book) : nullptr;
  const Rec* party = shown ? ledger.get(shown->s(keys::party)) : nullptr;
  // Nothing happens without the bill, its book record and its party.
  if (!shown || !book || !party) return;
  const QString message = billMessage(ledger, *shown, *book);
  // The phone goes as stored, with the book's currency code. A false return from whatsapp() shows
  // a notice.
  if (!whatsapp(qs(party->s(keys::phone)), message, qs(bookCurrencyCode(*book))))
    showNotice(this, tq("Could not open WhatsApp"));
}

void BillViewPage::salesReturn() {
  const Rec* shown = bill();
  // A credit note is prefilled from this bill: its party (only when set), its number as the
  // reference, and a copy of its lines.
  if (!shown || !services_.ledger().canWrite()) return;
  BillEditorRequest request;
  request.type = "credit_note";
  if (std::string party = shown->s(keys::party); !party.empty()) request.party = std::move(party);
  request.ref = shown->s(keys::no);
  const Value* lines = shown->data.find(keys::lines);
  request.lines = lines && lines->array() ? *lines->array() : Array();
  showBillEditor(this, services_, std::move(request));
}

}  // namespace vk::ui
