// The entry sheet: a khata entry with a party ("You gave" / "You got") or a cash entry ("Cash
// in" / "Cash out"), new or edited, with the calculator amount, the credit-limit warning, the
// date and due date, the payment mode, the cash category and, for a new party entry, a weekly or
// monthly repetition.
#include "ui/screens/entry_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/base/text.h"
#include "core/khata/entry_rules.h"
#include "core/khata/party_status.h"
#include "core/khata/recurring.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/amount_field.h"
#include "ui/screens/date_picker.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/stat_card.h"
#include "ui/widgets/switch_tile.h"

namespace vk::ui {
namespace {

constexpr int kBadgeIcon = 18;

// Only "got" and "in" count as incoming. Any other type, including an unknown one, takes the
// MoneyOut tone and the up-right arrow.
bool isIncoming(std::string_view type) {
  return type == "got" || type == "in";
}

// Any type other than "gave", "got" or "in" falls through to "Cash out". The supplier wording
// applies only to the two party types.
QString titleOf(std::string_view type, bool supplier) {
  if (type == "gave") return supplier ? tq("You paid / gave") : tq("You gave");
  if (type == "got") return supplier ? tq("You got (purchase on credit)") : tq("You got");
  if (type == "in") return tq("Cash in");
  return tq("Cash out");
}

// A group of chips that wrap over lines; a press on the chosen one clears the choice.
ChipGroup* clearableChips(const char* objectName, QWidget* parent) {
  auto* chips =
      named(new ChipGroup(GroupChip::Look::Chip, parent, ChipGroup::Flow::Wrap), objectName);
  chips->setClearable(true);
  return chips;
}

// A bottom sheet holding one entry form. The constructor takes its values from the edited entry or
// from the request. refresh keeps the sheet in step with the ledger. save writes either an update,
// or a new entry plus an optional repeating rule. saved_ tells the closer whether Save completed.
class EntrySheet : public BottomSheet {
 public:
  EntrySheet(Services& services, const EntrySheetRequest& request, const Rec* entry);
  bool saved() const { return saved_; }

 private:
  QWidget* buildTitle();
  QWidget* buildForm();
  QWidget* buildDates(QWidget* parent);
  QWidget* buildRepeat(QWidget* parent);
  void refresh();
  void refreshWarning();
  void refreshDates();
  void pickEntryDate();
  void pickDueDate();
  void save();

  Ledger& ledger_;
  std::optional<std::string> editUid_;
  std::string type_;
  std::string party_;  // "" for a cash entry
  bool supplier_ = false;
  QString partyName_;
  ColorRole tone_;

  // The dates live here rather than in widgets: the date buttons only show them, and the pickers
  // write them.
  Date date_;
  std::optional<Date> due_;
  // Values of the edited entry, handed to the widgets when buildForm creates them; they stay empty
  // for a new entry.
  QString initialAmount_;
  QString initialNote_;
  QString initialMode_;
  QString initialCategory_;

  AmountField* amount_ = nullptr;
  QLabel* warning_ = nullptr;
  QLineEdit* note_ = nullptr;
  QPushButton* dateButton_ = nullptr;
  QPushButton* dueButton_ = nullptr;
  ChipGroup* modes_ = nullptr;
  ChipGroup* categories_ = nullptr;
  SwitchTile* repeat_ = nullptr;
  ChipGroup* every_ = nullptr;
  QPushButton* save_ = nullptr;
  bool saved_ = false;
};

EntrySheet::EntrySheet(Services& services, const EntrySheetRequest& request, const Rec* entry)
    : ledger_(services.ledger()) {
  setObjectName(QStringLiteral("entrySheet"));
  const Date today = ledger_.today();
  if (entry) {
    editUid_ = entry->uid;
    type_ = entry->s(keys::type);
    initialAmount_ = qs(entry->s(keys::amount));
    initialNote_ = qs(entry->s(keys::note));
    // An unreadable stored date falls back to today, while a missing or unreadable due date stays
    // empty.
    date_ = parseYmd(entry->data.find(keys::date)).value_or(today);
    due_ = parseYmd(entry->data.find(keys::due));
    initialMode_ = qs(entry->s(keys::mode));
    initialCategory_ = qs(entry->s(keys::category));
  } else {
    type_ = request.type;
    date_ = today;
  }
  // A party in the request wins over the edited entry's own party. With neither, party_ is empty
  // and the sheet becomes a cash entry.
  party_ = request.party.value_or(entry ? entry->s(keys::party) : std::string());
  if (const Rec* party = party_.empty() ? nullptr : ledger_.get(party_)) {
    supplier_ = party->s(keys::type) == "supplier";
    partyName_ = qs(party->s(keys::name));
  }
  // This tone colours the badge, the title, the amount field and the Save button.
  tone_ = isIncoming(type_) ? ColorRole::MoneyIn : ColorRole::MoneyOut;

  body()->addWidget(buildTitle());
  // The form scrolls inside the panel, while Save stays fixed below it.
  body()->addWidget(new FormScrollArea(buildForm(), panel()), 1);
  save_ = named(new QPushButton(tq("Save"), panel()), "saveButton");
  save_->setProperty("variant", QStringLiteral("primary"));
  setTextColor(save_, tone_);
  save_->setCursor(Qt::PointingHandCursor);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  body()->addSpacing(metrics().smallGap);
  body()->addWidget(save_);
  setSubmitButton(save_);
  setInitialFocus(amount_->edit());

  // refresh runs before observing, so the warning and date labels are filled at once.
  refresh();
  observe(this, ledger_.observers(), [this] { refresh(); });
}

QWidget* EntrySheet::buildTitle() {
  auto* row = new QWidget(panel());
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  const Icon arrow = isIncoming(type_) ? Icon::ArrowDownLeft : Icon::ArrowUpRight;
  layout->addWidget(new IconBadge(arrow, color(tone_), kBadgeIcon, row));
  const QString title = titleOf(type_, supplier_);
  auto* heading = styledLabel(title, TextStyle::Title, row);
  heading->setObjectName(QStringLiteral("entryTitle"));
  setTextColor(heading, tone_);
  layout->addWidget(heading);
  layout->addStretch();
  auto* name = new ElidedLabel(row);
  name->setObjectName(QStringLiteral("partyName"));
  setTextStyle(name, TextStyle::Heading);
  name->setFullText(partyName_);
  name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  name->setVisible(!partyName_.isEmpty());
  layout->addWidget(name, 1);
  setAccessibleName(partyName_.isEmpty() ? title : title + QStringLiteral(" · ") + partyName_);
  return row;
}

QWidget* EntrySheet::buildForm() {
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  amount_ = new AmountField(ledger_.currency(), tone_, form);
  amount_->setText(initialAmount_);
  amount_->setOnChanged([this] { refreshWarning(); });
  layout->addWidget(amount_);

  warning_ = styledLabel(QString(), TextStyle::Muted, form);
  warning_->setObjectName(QStringLiteral("creditWarning"));
  setTextColor(warning_, ColorRole::Warning);
  warning_->setWordWrap(true);
  warning_->hide();
  layout->addWidget(warning_);

  note_ = named(new QLineEdit(initialNote_, form), "noteField");
  note_->setClearButtonEnabled(true);
  layout->addWidget(new FormField(tq("Details (items, bill no.)"), note_, form));
  layout->addWidget(buildDates(form));

  modes_ = clearableChips("modeChips", form);
  for (const PaymentMode& mode : paymentModes()) modes_->add(qs(mode.value), tq(mode.label));
  modes_->setValue(initialMode_);
  layout->addWidget(new FormField(tq("Paid by"), modes_, form));

  // Categories appear only for cash entries, and repetition only when creating a party entry.
  // Otherwise categories_, repeat_ and every_ stay null, and save checks for that.
  if (party_.empty()) {
    categories_ = clearableChips("categoryChips", form);
    for (std::string_view category : cashCategories()) categories_->add(qs(category), tq(category));
    categories_->setValue(initialCategory_);
    layout->addWidget(new FormField(tq("Category"), categories_, form));
  }
  if (!editUid_ && !party_.empty()) layout->addWidget(buildRepeat(form));
  layout->addStretch();
  return form;
}

QWidget* EntrySheet::buildDates(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  dateButton_ = named(new QPushButton(row), "dateButton");
  dateButton_->setIcon(makeIcon(Icon::Calendar, color(ColorRole::Accent), 18));
  dateButton_->setCursor(Qt::PointingHandCursor);
  connect(dateButton_, &QPushButton::clicked, this, [this] { pickEntryDate(); });
  layout->addWidget(dateButton_);
  // Only a "gave" entry with a party gets a due-date button. Otherwise dueButton_ stays null, and
  // refreshDates stops after the date button.
  if (type_ == "gave" && !party_.empty()) {
    dueButton_ = named(new QPushButton(row), "dueButton");
    dueButton_->setIcon(makeIcon(Icon::Alarm, color(ColorRole::Warning), 18));
    dueButton_->setCursor(Qt::PointingHandCursor);
    connect(dueButton_, &QPushButton::clicked, this, [this] { pickDueDate(); });
    layout->addWidget(dueButton_);
  }
  layout->addStretch();
  return row;
}

QWidget* EntrySheet::buildRepeat(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  repeat_ = named(new SwitchTile(tq("Repeat this entry"),
                                 tq("Rent, fees, milk, tuition — added automatically"), box),
                  "repeatSwitch");
  layout->addWidget(repeat_);
  every_ = named(new ChipGroup(GroupChip::Look::Segment, box), "everyChoice");
  every_->add(QStringLiteral("week"), tq("Every week"));
  every_->add(QStringLiteral("month"), tq("Every month"));
  every_->setAccessibleName(tq("Repeat this entry"));
  // Month is preselected, and the choice stays hidden until the switch is turned on. Turning it
  // off hides the choice again but keeps it.
  every_->setValue(QStringLiteral("month"));
  every_->hide();
  layout->addWidget(every_);
  connect(repeat_, &QAbstractButton::toggled, every_, &QWidget::setVisible);
  return box;
}

void EntrySheet::refresh() {
  // The entry went while the sheet was open (deleted here or on another device).
  if (editUid_) {
    const Rec* entry = ledger_.get(*editUid_);
    // The sheet closes itself when the edited entry disappears. isClosing avoids a second dismiss
    // when a notification arrives while the sheet is already closing.
    if (!entry || entry->del) {
      if (!isClosing()) dismiss();
      return;
    }
  }
  refreshWarning();
  refreshDates();
}

void EntrySheet::refreshWarning() {
  const auto value = amount_->value();
  const Rec* party = party_.empty() ? nullptr : ledger_.get(party_);
  std::optional<std::int64_t> above;
  const Currency& currency = ledger_.currency();
  const std::int64_t limit = party ? toMinor(party->s("limit"), currency.decimals) : 0;
  // Checked only for money given to a party, and only when the amount parses. The edited entry's
  // current amount is passed as well, or 0 for a new entry.
  if (type_ == "gave" && party && value) {
    const Rec* edited = editUid_ ? ledger_.get(*editUid_) : nullptr;
    above =
        balanceAboveLimit(limit, ledger_.status(party_).balance, toMinor(*value, currency.decimals),
                          edited ? ledger_.amountOf(*edited) : 0);
  }
  // The text is rewritten only when a warning applies; otherwise the label is just hidden, so its
  // old text stays out of sight.
  if (above)
    warning_->setText(QStringLiteral("⚠ ") + tq("Above the credit limit") + QStringLiteral(" (") +
                      qs(money(limit, currency)) + QStringLiteral(") — ") + tq("balance would be") +
                      QStringLiteral(" ") + qs(money(*above, currency)));
  warning_->setVisible(above.has_value());
}

void EntrySheet::refreshDates() {
  const Date today = ledger_.today();
  dateButton_->setText(qs(dayLabel(ymd(date_), today)));
  dateButton_->setAccessibleName(tq("Date") + QStringLiteral(": ") + dateButton_->text());
  if (!dueButton_) return;
  // With no due date the button reads "Due date"; with one, it reads "Due" followed by the day
  // label.
  dueButton_->setText(due_ ? tq("Due") + QStringLiteral(" ") + qs(dayLabel(ymd(*due_), today))
                           : tq("Due date"));
  dueButton_->setAccessibleName(dueButton_->text());
}

void EntrySheet::pickEntryDate() {
  // Cancelling keeps the date.
  pickDate(this, {tq("Date"), date_, ledger_.today()}, [this](std::optional<Date> picked) {
    if (!picked) return;
    date_ = *picked;
    refreshDates();
  });
}

void EntrySheet::pickDueDate() {
  // The picker's answer is the due date: cancelling it takes the due date away.
  pickDate(this, {tq("Due date"), due_.value_or(date_.plusDays(7)), ledger_.today()},
           [this](std::optional<Date> picked) {
             due_ = picked;
             refreshDates();
           });
}

void EntrySheet::save() {
  const Currency& currency = ledger_.currency();
  const auto value = amount_->value();
  const std::int64_t minor = value ? toMinor(*value, currency.decimals) : 0;
  // An amount that rounds to nothing, or beyond what a balance can add up, is no amount.
  if (!value || *value <= 0 || minor <= 0 || minor > kMaxEntryMinor) {
    amount_->setError(tq("Enter an amount"));
    amount_->edit()->setFocus(Qt::OtherFocusReason);
    return;
  }
  const std::string note = trim(toStd(note_->text()));
  const std::string mode = toStd(modes_->value());
  const std::string category = categories_ ? toStd(categories_->value()) : std::string();
  if (editUid_) {
    // An edit rewrites every field and keeps the type. A removed due date is written as null.
    ledger_.update(*editUid_, {{keys::type, type_},
                               {keys::amount, minorToStr(minor, currency.decimals)},
                               {keys::date, ymd(date_)},
                               {keys::note, note},
                               {keys::due, due_ ? Value(ymd(*due_)) : Value(nullptr)},
                               {keys::mode, mode},
                               {keys::category, category}});
  } else {
    // A new entry goes through addEntry; a cash entry passes no party.
    EntryOptions options{date_, due_ ? std::optional(ymd(*due_)) : std::nullopt, mode, category};
    const std::optional<std::string_view> party =
        party_.empty() ? std::nullopt : std::optional<std::string_view>(party_);
    ledger_.addEntry(minor, note, party, type_, options);
    // With repetition on, a rule is added with the same amount, note, party and type. Its first
    // run is nextRepetition of the entry date for the chosen "week" or "month".
    if (repeat_ && repeat_->isChecked()) {
      const std::string every = toStd(every_->value());
      ledger_.addRule(minor, every, nextRepetition(date_, every), note, party_, type_);
    }
  }
  // saved_ is set before dismiss, so the close callback reports true.
  saved_ = true;
  dismiss();
}

}  // namespace

// Opens no sheet when the ledger cannot be written or has no book, when the edited uid is not a
// live "entry", or when the given party is not a live "party". In those cases done runs at once
// with false. Otherwise done runs after the sheet closes, with whether Save completed.
void showEntrySheet(QWidget* from, Services& services, EntrySheetRequest request,
                    std::function<void(bool saved)> done) {
  Ledger& ledger = services.ledger();
  const Rec* entry = request.editUid ? ledger.get(*request.editUid) : nullptr;
  const bool editable = !request.editUid || (entry && !entry->del && entry->k == "entry");
  const Rec* party = request.party ? ledger.get(*request.party) : nullptr;
  const bool partyThere = !request.party || (party && !party->del && party->k == "party");
  // A viewer changes nothing; an entry or a party that is gone takes no entry.
  if (!ledger.canWrite() || !editable || !partyThere || !ledger.book()) {
    if (done) done(false);
    return;
  }
  auto* sheet = new EntrySheet(services, request, entry);
  sheet->setOnClosed([sheet, done = std::move(done)] {
    if (done) done(sheet->saved());
  });
  sheet->open(from);
}

}  // namespace vk::ui
