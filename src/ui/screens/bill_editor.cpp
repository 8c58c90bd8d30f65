/*
 * Builds the bill editor page: a scrolling column of party card, number and date, items, tax,
 * totals, payment and notes, above a save bar. Each widget writes what the user does into draft_.
 * refresh() or refreshTotals() then redraws the page from the draft, so the draft is the state the
 * page goes by. initial_ holds the draft's data at opening, and hasChanges compares against it
 * when leaving. Saving runs the draft's problem() check, stores the bill through the ledger and
 * puts the bill's page in the editor's place. Callbacks from pickers, sheets and dialogs hold a
 * QPointer and do nothing once the page is gone.
 */
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/bill_editor.h"
#include "ui/screens/bill_editor_page.h"
#include "ui/screens/bill_lines_model.h"
#include "ui/screens/bill_totals_panel.h"
#include "ui/screens/bill_view.h"
#include "ui/screens/date_picker.h"
#include "ui/screens/line_sheet.h"
#include "ui/screens/party_picker.h"
#include "ui/theme/theme.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/list_view.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"
#include "ui/widgets/scrolling_column.h"
#include "ui/widgets/toggle_switch.h"

namespace vk::ui {
namespace {

// Width of the centred content column; the save button takes at least half of it.
constexpr int kContentWidth = 720;
// Days after the bill date that the due-date picker first shows when no due date is set.
constexpr int kDueDays = 15;
// Height of the notes field, in text lines.
constexpr int kNotesLines = 2;

QPushButton* button(const QString& text, const char* objectName, const char* variant,
                    QWidget* parent) {
  auto* b = named(new QPushButton(text, parent), objectName, text);
  // The variant property is set only when one is given, for the style sheet to match.
  if (variant) b->setProperty("variant", QString::fromLatin1(variant));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// Returns the row widget and hands its layout back through the out-parameter; zero margins keep
// rows flush with the other fields.
QWidget* hbox(QWidget* parent, QHBoxLayout** layout, int spacing = metrics().gap) {
  auto* box = new QWidget(parent);
  *layout = new QHBoxLayout(box);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  (*layout)->setSpacing(spacing);
  return box;
}

// Decides whether the barcode field shows: true as soon as one item has a non-blank barcode.
bool anyItemHasBarcode(const Ledger& ledger) {
  for (const Rec* item : ledger.items())
    if (!trim(item->s(keys::barcode)).empty()) return true;
  return false;
}

}  // namespace

void showBillEditor(QWidget* from, Services& services, BillEditorRequest request) {
  Frame* frame = Frame::of(from);
  // A widget outside a frame opens nothing.
  if (!frame) return;
  auto* page = new BillEditorPage(services, request);
  frame->push(page);
  page->focusStart();
}

BillEditorPage::BillEditorPage(Services& services, const BillEditorRequest& request,
                               QWidget* parent)
    : QWidget(parent), services_(services), draft_(BillDraft::start(services.ledger(), request)) {
  setObjectName(QStringLiteral("billEditor"));
  // editUid_ is set only for a stored, undeleted bill, as in BillDraft::start. editing() depends
  // on it, so it must be set before the content is built.
  if (const Rec* bill = request.editUid ? services.ledger().get(*request.editUid) : nullptr;
      bill && !bill->del)
    editUid_ = bill->uid;
  // The starting data is taken before the widgets are filled, to compare against when leaving.
  initial_ = draft_.data();

  header_ = new PageHeader(QString(), this);
  // Back asks first when something would be lost, like Esc.
  QObject::disconnect(header_->backButton(), &QToolButton::clicked, nullptr, nullptr);
  connect(header_->backButton(), &QToolButton::clicked, this, [this] { leave(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(buildContent(), 1);
  layout->addWidget(buildBottomBar());
  bindShortcuts();

  // A new bill's title is set by refresh() instead, because it follows the type switch.
  if (editing()) header_->setTitle(tq("Edit") + QLatin1Char(' ') + qs(draft_.no));
  // The line edits react to textEdited, which setText does not emit, so filling them here does not
  // write back into the draft.
  number_->setText(qs(draft_.no));
  ref_->setText(qs(draft_.ref));
  paid_->setText(qs(draft_.paid));
  notes_->setPlainText(qs(draft_.notes));
  mode_->setValue(qs(draft_.mode));
  if (typeSwitch_) typeSwitch_->setValue(qs(draft_.type));
  refresh();
  // What the store decides on this page: the party's name and whether items have barcodes.
  observe(this, services_.ledger().observers(), [this] {
    refreshParty();
    barcode_->setVisible(anyItemHasBarcode(services_.ledger()));
    saveButton_->setEnabled(services_.ledger().canWrite());
  });
}

QWidget* BillEditorPage::buildContent() {
  const ScrollingColumn page = scrollingColumn("editorScroll", kContentWidth, this);
  QWidget* column = page.column;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, metrics().pagePadding - 8, 0, metrics().pagePadding);
  layout->setSpacing(metrics().gap + 2);

  // Only a new bill gets the type switch; an edited bill keeps its type.
  if (!editing()) {
    auto* switchRow = new QWidget(column);
    auto* switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->addWidget(buildTypeSwitch(switchRow));
    switchLayout->addStretch();
    layout->addWidget(linedUp(switchRow));
  }
  layout->addWidget(buildPartyCard(column));
  layout->addWidget(linedUp(buildNumberAndDate(column)));
  layout->addWidget(linedUp(buildItems(column)));
  layout->addWidget(linedUp(buildTax(column)));
  totals_ = new BillTotalsPanel(column);
  layout->addWidget(totals_);
  layout->addWidget(linedUp(buildPayment(column)));

  notes_ = named(new QPlainTextEdit(column), "notesField", tq("Notes / terms"));
  notes_->setTabChangesFocus(true);
  // Two lines of the field's font, plus 24 pixels for its frame and padding.
  notes_->setFixedHeight(QFontMetrics(notes_->font()).lineSpacing() * kNotesLines + 24);
  // QPlainTextEdit has no textEdited, so textChanged feeds the draft. The text is kept untrimmed,
  // and data() trims it.
  connect(notes_, &QPlainTextEdit::textChanged, this,
          [this] { draft_.notes = toStd(notes_->toPlainText()); });
  layout->addWidget(linedUp(new FormField(tq("Notes / terms"), notes_, column)));

  errorLabel_ = styledLabel(QString(), TextStyle::Heading, column);
  errorLabel_->setObjectName(QStringLiteral("saveError"));
  errorLabel_->setWordWrap(true);
  // Save errors show here in the money-out colour; refreshTotals hides the label while there is
  // none.
  setTextColor(errorLabel_, ColorRole::MoneyOut);
  layout->addWidget(linedUp(errorLabel_));
  layout->addStretch();
  return page.area;
}

QWidget* BillEditorPage::buildTypeSwitch(QWidget* parent) {
  typeSwitch_ =
      named(new ChipGroup(GroupChip::Look::Segment, parent), "typeSwitch", tq("Bill type"));
  typeSwitch_->add(QStringLiteral("sale"), tq("Sale"), "typeSale");
  typeSwitch_->add(QStringLiteral("purchase"), tq("Purchase"), "typePurchase");
  typeSwitch_->add(QStringLiteral("credit_note"), tq("Return"), "typeReturn");
  typeSwitch_->setMinimumWidth(360);
  // A chip choice goes through switchType, which ignores a choice equal to the current type.
  typeSwitch_->setOnChange([this](const QString& type) { switchType(toStd(type)); });
  return typeSwitch_;
}

QWidget* BillEditorPage::buildPartyCard(QWidget* parent) {
  auto* panel = new HudPanel(parent, 0.35);
  panel->setPadding(4);
  auto* layout = new QVBoxLayout(panel);
  partyCard_ = named(new RowButton(panel), "partyCard");
  partyCard_->row()->setContentsMargins(12, 10, 12, 10);
  partyCard_->row()->setSpacing(metrics().gap);
  // Both the avatar and the icon are added; refreshParty shows exactly one of them, the avatar
  // only when a party is found.
  partyAvatar_ = new NameAvatar(QString(), metrics().avatarSize, partyCard_);
  partyIcon_ = new QLabel(partyCard_);
  partyIcon_->setFixedSize(metrics().avatarSize, metrics().avatarSize);
  partyIcon_->setAlignment(Qt::AlignCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  partyName_ = styledLabel(QString(), TextStyle::Heading, partyCard_);
  partyName_->setObjectName(QStringLiteral("partyName"));
  partyRole_ = styledLabel(QString(), TextStyle::Muted, partyCard_);
  texts->addWidget(partyName_);
  texts->addWidget(partyRole_);
  auto* chevron = new QLabel(partyCard_);
  chevron->setPixmap(iconPixmap(Icon::ChevronRight, color(ColorRole::Muted), metrics().iconSize,
                                devicePixelRatioF()));
  partyCard_->row()->addWidget(partyAvatar_);
  partyCard_->row()->addWidget(partyIcon_);
  partyCard_->row()->addLayout(texts, 1);
  partyCard_->row()->addWidget(chevron);
  connect(partyCard_, &QAbstractButton::clicked, this, [this] { openPartyPicker(); });
  layout->addWidget(partyCard_);
  return panel;
}

QWidget* BillEditorPage::buildNumberAndDate(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  QHBoxLayout* row = nullptr;
  QWidget* line = hbox(box, &row);
  number_ = named(new QLineEdit(line), "billNumber", tq("Bill no."));
  // The number is kept as typed; data() and problem() trim it.
  connect(number_, &QLineEdit::textEdited, this,
          [this](const QString& text) { draft_.no = toStd(text); });
  date_ = button(QString(), "dateButton", nullptr, line);
  date_->setIcon(makeIcon(Icon::Calendar, color(ColorRole::Accent), metrics().iconSize));
  connect(date_, &QPushButton::clicked, this, [this] { chooseDate(); });
  row->addWidget(new FormField(tq("Bill no."), number_, line), 1);
  row->addWidget(new FormField(tq("Date"), date_, line), 1);
  layout->addWidget(line);

  ref_ = named(new QLineEdit(box), "refField", tq("Against invoice no."));
  connect(ref_, &QLineEdit::textEdited, this,
          [this](const QString& text) { draft_.ref = toStd(text); });
  // The field exists for every type, but refresh() shows it only on a credit note.
  refBox_ = new FormField(tq("Against invoice no."), ref_, box);
  layout->addWidget(refBox_);
  return box;
}

QWidget* BillEditorPage::buildItems(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, metrics().smallGap, 0, 0);
  layout->setSpacing(metrics().smallGap);

  QHBoxLayout* row = nullptr;
  QWidget* head = hbox(box, &row);
  row->addWidget(styledLabel(tq("Items"), TextStyle::Section, head), 1);
  addItem_ = button(tq("Add item"), "addItemButton", "flat", head);
  addItem_->setIcon(makeIcon(Icon::Plus, color(ColorRole::Accent), metrics().iconSize));
  addItem_->setToolTip(tq("Add item") + QStringLiteral(" (Ctrl+I)"));
  connect(addItem_, &QPushButton::clicked, this, [this] { openLineSheet(); });
  row->addWidget(addItem_);
  layout->addWidget(head);

  barcode_ = named(new QLineEdit(box), "barcodeField", tq("Scan or type a barcode, then Enter"));
  barcode_->setPlaceholderText(tq("Scan or type a barcode, then Enter"));
  barcode_->addAction(makeIcon(Icon::Barcode, color(ColorRole::Muted), metrics().iconSize),
                      QLineEdit::LeadingPosition);
  // Enter in the barcode field scans the code; scanBarcode empties the field afterwards.
  connect(barcode_, &QLineEdit::returnPressed, this, [this] { scanBarcode(barcode_->text()); });
  layout->addWidget(barcode_);

  // The stack holds the empty-state label and the lines list; refresh() picks one and fixes the
  // stack's height to it.
  lines_ = new QStackedWidget(box);
  noLines_ = styledLabel(tq("No items yet — tap Add item."), TextStyle::Muted, lines_);
  noLines_->setObjectName(QStringLiteral("noLines"));
  noLines_->setAlignment(Qt::AlignCenter);
  noLines_->setMinimumHeight(64);
  linesModel_ = new BillLinesModel(BillLinesModel::Style::Editor, this);
  linesView_ = makeLinesView(linesModel_, true, "editorLines", lines_);
  linesView_->setAccessibleName(tq("Items"));
  linesView_->setOnChoose([this](const QModelIndex& index) {
    // The model carries each row's index in draft_.lines, and the sheet opens for that line.
    openLineSheet(index.data(BillLinesModel::LineIndexRole).toInt());
  });
  lines_->addWidget(noLines_);
  lines_->addWidget(linesView_);
  layout->addWidget(lines_);
  return box;
}

QWidget* BillEditorPage::buildTax(QWidget* parent) {
  tax_ = new QWidget(parent);
  auto* layout = new QVBoxLayout(tax_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  QHBoxLayout* row = nullptr;
  QWidget* line = hbox(tax_, &row);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = styledLabel(tq("Customer in another state (IGST)"), TextStyle::Body, line);
  igstNote_ = styledLabel(QString(), TextStyle::Muted, line);
  igstNote_->setObjectName(QStringLiteral("igstNote"));
  texts->addWidget(title);
  texts->addWidget(igstNote_);
  row->addLayout(texts, 1);
  igst_ = named(new ToggleSwitch(line), "igstSwitch", tq("Customer in another state (IGST)"));
  title->setBuddy(igst_);
  // A hand flip sets inter directly; a later party or state choice may set it again.
  connect(igst_, &QAbstractButton::clicked, this, [this](bool on) {
    draft_.inter = on;
    refresh();
  });
  row->addWidget(igst_);
  layout->addWidget(line);

  // The first entry carries an empty code and stands for no state chosen.
  state_ = named(new QComboBox(tax_), "stateBox", tq("Place of supply (state)"));
  state_->addItem(tq("Choose a state"), QString());
  for (const GstState& state : gstStates())
    state_->addItem(qs(stateLabel(state.code)), qs(state.code));
  state_->setMaxVisibleItems(12);
  // activated fires only on a user's choice, not when refreshTax sets the index, so redrawing does
  // not feed back into the draft.
  connect(state_, &QComboBox::activated, this, [this](int index) {
    const QString code = state_->itemData(index).toString();
    draft_.choosePlaceOfSupply(services_.ledger(), code.isEmpty()
                                                       ? std::nullopt
                                                       : std::optional<std::string>(toStd(code)));
    refresh();
  });
  layout->addWidget(new FormField(tq("Place of supply (state)"), state_, tax_));
  return tax_;
}

QWidget* BillEditorPage::buildPayment(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  auto* paidBox = new QWidget(box);
  auto* paidLayout = new QVBoxLayout(paidBox);
  paidLayout->setContentsMargins(0, 0, 0, 0);
  paidLayout->setSpacing(metrics().smallGap);
  paidCaption_ = styledLabel(QString(), TextStyle::Caption, paidBox);
  paidLayout->addWidget(paidCaption_);
  QHBoxLayout* row = nullptr;
  QWidget* line = hbox(paidBox, &row);
  paid_ = moneyField("paidField", tq("Paid now"), qs(services_.ledger().currency().symbol), line);
  paidCaption_->setBuddy(paid_);
  // Typing the paid amount redraws only the totals and the save button.
  connect(paid_, &QLineEdit::textEdited, this, [this](const QString& text) {
    draft_.paid = toStd(text);
    refreshTotals();
  });
  row->addWidget(paid_, 1);
  auto* full = button(tq("Full"), "fullButton", nullptr, line);
  connect(full, &QPushButton::clicked, this, [this] { fillPaidInFull(); });
  row->addWidget(full);
  paidLayout->addWidget(line);
  // Shown by refresh() only while no party is chosen.
  cashNote_ = styledLabel(tq("Cash sale — counted as paid in full"), TextStyle::Small, paidBox);
  cashNote_->setObjectName(QStringLiteral("cashNote"));
  paidLayout->addWidget(cashNote_);
  layout->addWidget(paidBox);

  mode_ = named(new ChipGroup(GroupChip::Look::Chip, box), "modeChips", tq("Payment mode"));
  mode_->add(QStringLiteral("cash"), tq("Cash"), "modeCash");
  mode_->add(QStringLiteral("upi"), tq("UPI"), "modeUpi");
  mode_->add(QStringLiteral("bank"), tq("Bank"), "modeBank");
  mode_->add(QStringLiteral("card"), tq("Card"), "modeCard");
  mode_->add(QStringLiteral("cheque"), tq("Cheque"), "modeCheque");
  mode_->add(QStringLiteral("other"), tq("Other"), "modeOther");
  mode_->setOnChange([this](const QString& mode) { draft_.mode = toStd(mode); });
  layout->addWidget(new FormField(tq("Payment mode"), mode_, box));

  due_ = button(QString(), "dueButton", nullptr, box);
  due_->setIcon(makeIcon(Icon::Calendar, color(ColorRole::Accent), metrics().iconSize));
  connect(due_, &QPushButton::clicked, this, [this] { chooseDueDate(); });
  layout->addWidget(due_, 0, Qt::AlignLeft);
  return box;
}

QWidget* BillEditorPage::buildBottomBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("appBar"));
  // The bar sits under the content, so its accent line goes on top and the usual bottom border is
  // removed.
  bar->setStyleSheet(
      QStringLiteral("QFrame#appBar { border-bottom: none; border-top: 1px solid %1; }")
          .arg(color(ColorRole::Accent, 0.45).name(QColor::HexArgb)));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(metrics().pagePadding, metrics().smallGap + 2, metrics().pagePadding,
                          metrics().smallGap + 2);
  row->addStretch();
  saveButton_ = button(tq("Save"), "saveButton", "primary", bar);
  saveButton_->setToolTip(tq("Save") + QStringLiteral(" (Ctrl+S)"));
  saveButton_->setMinimumWidth(kContentWidth / 2);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
  row->addWidget(saveButton_);
  row->addStretch();
  return bar;
}

void BillEditorPage::bindShortcuts() {
  auto bind = [this](const QKeySequence& keys, std::function<void()> run) {
    auto* shortcut = new QShortcut(keys, this);
    // The shortcuts fire only while focus is inside this page.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(run));
  };
  bind(QKeySequence::Save, [this] { save(); });
  // Ctrl+Enter saves as well as the platform's Save key.
  bind(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { save(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_I), [this] { openLineSheet(); });
}

void BillEditorPage::focusStart() {
  // An edited bill, or one that starts with a party, goes straight to Add item; otherwise the
  // party card comes first.
  QWidget* start = editing() || draft_.party ? static_cast<QWidget*>(addItem_) : partyCard_;
  start->setFocus(Qt::TabFocusReason);
}

bool BillEditorPage::hasChanges() const {
  // The whole bill data is compared, so typing a value and then restoring it counts as no change.
  // Spaces around number, paid, notes or ref do not count either, since data() trims them.
  return !(draft_.data() == initial_);
}

void BillEditorPage::keyPressEvent(QKeyEvent* event) {
  // Esc and Alt+Left leave through the same check as the back button.
  const bool back = event->key() == Qt::Key_Escape ||
                    (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier);
  if (back) {
    event->accept();
    leave();
    return;
  }
  // Enter presses the button in focus; in a field it does nothing (Ctrl+S saves).
  if (!submitOnEnter(event, this, nullptr)) QWidget::keyPressEvent(event);
}

void BillEditorPage::leave() {
  // The page may be gone when the dialog answers, so close checks the pointer before popping.
  QPointer<BillEditorPage> self(this);
  auto close = [self] {
    if (Frame* frame = self ? Frame::of(self) : nullptr) frame->pop();
  };
  if (!hasChanges()) {
    close();
    return;
  }
  confirm(this,
          {tq("Leave without saving?"), tq("The changes to this bill will be lost."), tq("Leave")},
          close);
}

void BillEditorPage::save() {
  Ledger& ledger = services_.ledger();
  // The role may have changed while the bill was open (a sync brought it).
  if (!ledger.canWrite()) return;
  // The error is stored and refreshTotals shows it, or hides an earlier one once the draft is
  // fine.
  error_ = draft_.problem(ledger, editUid_);
  refreshTotals();
  if (error_) return;
  // saveBill receives exactly draft_.data(), the data the shown totals came from, and returns the
  // bill's uid.
  const std::string uid = ledger.saveBill(draft_.data(), editUid_);
  Frame* frame = Frame::of(this);
  // The frame is kept in a local, so it can be used after this page leaves it.
  if (!frame) return;
  // The bill's page takes the editor's place.
  frame->pop();
  showBillView(frame, services_, uid);
}

void BillEditorPage::openPartyPicker() {
  QPointer<BillEditorPage> self(this);
  auto* picker =
      new PartyPicker(services_, draft_.isPurchase(), [self](std::optional<std::string> party) {
        if (!self) return;
        // Choosing a party reruns the automatic state choice before the page redraws.
        self->draft_.chooseParty(self->services_.ledger(), std::move(party));
        self->refresh();
      });
  picker->open(this);
}

void BillEditorPage::openLineSheet(std::optional<int> index) {
  QPointer<BillEditorPage> self(this);
  const Object* line = nullptr;
  // An index out of range, or an entry that is not a map, opens an empty sheet that adds a new
  // line.
  if (index && *index >= 0 && *index < int(draft_.lines.size()))
    line = draft_.lines[std::size_t(*index)].object();
  LineSheet* sheet = nullptr;
  if (line) {
    // The position is captured rather than the line, and checked again when the sheet answers,
    // since the lines may have changed meanwhile.
    const std::size_t at = std::size_t(*index);
    sheet = new LineSheet(
        services_, line, draft_.isPurchase(),
        [self, at](Object changed) {
          if (!self || at >= self->draft_.lines.size()) return;
          self->draft_.lines[at] = std::move(changed);
          self->refresh();
        },
        [self, at] {
          if (!self || at >= self->draft_.lines.size()) return;
          self->draft_.lines.erase(self->draft_.lines.begin() + std::ptrdiff_t(at));
          self->refresh();
        });
  } else {
    sheet = new LineSheet(services_, nullptr, draft_.isPurchase(), [self](Object added) {
      if (!self) return;
      self->draft_.lines.emplace_back(std::move(added));
      self->refresh();
    });
  }
  sheet->open(this);
}

void BillEditorPage::scanBarcode(const QString& code) {
  // A blank entry does nothing, and the field keeps its text.
  if (code.trimmed().isEmpty()) return;
  switch (draft_.scan(services_.ledger(), toStd(code))) {
    case BillDraft::Scan::Unknown:
      showNotice(this, tq("No item has this barcode") + QStringLiteral(": ") + code.trimmed());
      break;
    case BillDraft::Scan::Added:
    case BillDraft::Scan::Grew:
      // A successful scan clears an earlier save error, such as "Add at least one item".
      error_.reset();
      refresh();
      break;
  }
  // Scans follow one another: the field empties and keeps the focus.
  barcode_->clear();
  barcode_->setFocus(Qt::OtherFocusReason);
}

void BillEditorPage::switchType(const std::string& type) {
  // Reselecting the current type keeps any number the user typed. A real switch replaces it with
  // the next number of the new type.
  if (type == draft_.type) return;
  draft_.switchType(services_.ledger(), type);
  number_->setText(qs(draft_.no));
  refresh();
}

void BillEditorPage::chooseDate() {
  QPointer<BillEditorPage> self(this);
  pickDate(this, {tq("Bill date"), draft_.date, services_.ledger().today()},
           [self](std::optional<Date> day) {
             if (!self || !day) return;
             self->draft_.date = *day;
             self->refresh();
           });
}

void BillEditorPage::chooseDueDate() {
  QPointer<BillEditorPage> self(this);
  // With no due date set, the picker opens at the bill date plus kDueDays.
  const Date shown = draft_.due.value_or(draft_.date.plusDays(kDueDays));
  std::function<void()> takeOff;
  // The remove action is offered only when a due date is already set.
  if (draft_.due)
    takeOff = [self] {
      if (!self) return;
      self->draft_.due.reset();
      self->refresh();
    };
  pickDate(
      this, {tq("Due date"), shown, services_.ledger().today()},
      [self](std::optional<Date> day) {
        if (!self || !day) return;
        self->draft_.due = day;
        self->refresh();
      },
      std::move(takeOff));
}

void BillEditorPage::fillPaidInFull() {
  const int decimals = services_.ledger().currency().decimals;
  // The total is computed at the ledger currency's decimals and written back as text, so the field
  // and the draft hold the same amount.
  draft_.paid = minorToStr(draft_.totals(decimals).total, decimals);
  paid_->setText(qs(draft_.paid));
  refreshTotals();
}

void BillEditorPage::refresh() {
  const Ledger& ledger = services_.ledger();
  const Date today = ledger.today();
  if (!editing())
    header_->setTitle(tq("New") + QLatin1Char(' ') + qs(billTitle(draft_.type)).toLower());
  refreshParty();
  date_->setText(qs(dayLabel(ymd(draft_.date), today)));
  date_->setAccessibleName(tq("Date") + QStringLiteral(": ") + date_->text());
  refBox_->setVisible(draft_.isCreditNote());
  barcode_->setVisible(anyItemHasBarcode(ledger));

  const Currency& currency = ledger.currency();
  linesModel_->setLines(draft_.lines, currency);
  fitLinesView(linesView_);
  lines_->setCurrentWidget(draft_.lines.empty() ? static_cast<QWidget*>(noLines_) : linesView_);
  // The height follows the visible page, after fitLinesView has sized the list, so the column
  // reserves no space for the hidden one.
  lines_->setFixedHeight(draft_.lines.empty() ? noLines_->minimumHeight() : linesView_->height());
  refreshTax();

  paidCaption_->setText(draft_.isCreditNote() ? tq("Refunded now") : tq("Paid now"));
  paid_->setAccessibleName(paidCaption_->text());
  cashNote_->setVisible(!draft_.party);
  // The due button shows only on a sale with a party.
  const bool withDue = draft_.type == "sale" && draft_.party;
  due_->setVisible(withDue);
  due_->setText(draft_.due ? tq("Due") + QLatin1Char(' ') + qs(dayLabel(ymd(*draft_.due), today))
                           : tq("Due date"));
  due_->setAccessibleName(due_->text());
  refreshTotals();
}

void BillEditorPage::refreshParty() {
  const Ledger& ledger = services_.ledger();
  const Rec* party = draft_.party ? ledger.get(*draft_.party) : nullptr;
  const bool purchase = draft_.isPurchase();
  const QString name = party ? qs(party->s(keys::name))
                             : (purchase ? tq("Choose supplier") : tq("Cash sale (no customer)"));
  partyName_->setText(name);
  partyRole_->setText(purchase ? tq("Supplier") : tq("Customer"));
  partyAvatar_->setVisible(party != nullptr);
  partyIcon_->setVisible(party == nullptr);
  if (party) {
    partyAvatar_->setName(name);
  } else {
    partyIcon_->setPixmap(iconPixmap(purchase ? Icon::Truck : Icon::Cashbook,
                                     color(ColorRole::Accent), metrics().iconSize + 4,
                                     devicePixelRatioF()));
  }
  partyCard_->setAccessibleName(partyRole_->text() + QStringLiteral(": ") + name);
}

void BillEditorPage::refreshTax() {
  const Ledger& ledger = services_.ledger();
  // The tax section shows when the book has a seller GSTIN or any line is taxed. A book without
  // GST therefore hides it until a taxed line appears.
  tax_->setVisible(!sellerGstin(ledger.book()).empty() || draft_.anyLineTaxed());
  igst_->setChecked(draft_.inter);
  igstNote_->setText(draft_.inter ? tq("IGST is charged") : tq("CGST + SGST are charged"));
  // A missing or unlisted place of supply selects the first entry, "Choose a state".
  const int index = draft_.pos ? state_->findData(qs(*draft_.pos)) : -1;
  state_->setCurrentIndex(std::max(index, 0));
}

void BillEditorPage::refreshTotals() {
  const Currency& currency = services_.ledger().currency();
  const BillTotals totals = draft_.totals(currency.decimals);
  totals_->setTotals(totals, currency);
  // The save button carries the total, so the amount is visible at the moment of saving.
  saveButton_->setText(tq("Save") + QStringLiteral(" · ") + qs(money(totals.total, currency)));
  saveButton_->setAccessibleName(saveButton_->text());
  errorLabel_->setText(error_ ? qs(*error_) : QString());
  errorLabel_->setVisible(error_.has_value());
}

}  // namespace vk::ui
