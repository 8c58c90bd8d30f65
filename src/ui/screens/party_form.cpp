// The party form: a new customer, supplier or person with an opening balance, or an existing
// party's details; the credit limit and period, and in a business book the address, PIN code,
// GSTIN and state.
#include "ui/screens/party_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/gst/contact_checks.h"
#include "core/gst/gst_basics.h"
#include "core/khata/entry_rules.h"
#include "core/money/money.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/form_inputs.h"
#include "ui/screens/state_field.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The values of the two opening-balance chips; save compares against kIOwe to decide the sign.
const QString kTheyOwe = QStringLiteral("they");
const QString kIOwe = QStringLiteral("i");
constexpr int kPinLength = 6;

// The party's state code: its "state", or else the one its GSTIN names.
std::optional<std::string> stateOfParty(const Rec& party) {
  if (auto code = stateCodeOf(party.data.find("state"))) return code;
  return stateCodeOf(upperAscii(party.s("gstin")));
}

class PartyForm : public BottomSheet {
 public:
  PartyForm(Services& services, const PartyFormRequest& request, const Rec* party);
  const std::optional<std::string>& savedUid() const { return savedUid_; }

 private:
  QWidget* buildForm(const Rec* party);
  QWidget* buildOpening(QWidget* parent);
  QWidget* buildDetails(const Rec* party, QWidget* parent);
  void chooseType(const std::string& type);
  void showDetails(bool shown);
  void fail(const QString& error, QWidget* field);
  void save();
  Object detailFields() const;

  Ledger& ledger_;
  FormScrollArea* scroll_ = nullptr;
  std::optional<std::string> editUid_;
  std::string type_;
  bool business_;

  ChipGroup* typeChoice_ = nullptr;
  QLineEdit* name_ = nullptr;
  ErrorLine* error_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* opening_ = nullptr;
  ChipGroup* direction_ = nullptr;
  QPushButton* more_ = nullptr;
  QWidget* details_ = nullptr;
  QLineEdit* limit_ = nullptr;
  QLineEdit* dueDays_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* city_ = nullptr;
  QLineEdit* pin_ = nullptr;
  QLineEdit* gstin_ = nullptr;
  StateField* state_ = nullptr;
  QPushButton* save_ = nullptr;
  std::optional<std::string> savedUid_;
};

// Type comes from the edited party, with an empty or missing type read as customer; a new party
// takes the request's type, else customer. The form is built before chooseType, which needs
// typeChoice_ in a business book, and before showDetails, which needs details_ and more_. Details
// start open for an edit and closed for a new party.
PartyForm::PartyForm(Services& services, const PartyFormRequest& request, const Rec* party)
    : ledger_(services.ledger()), business_(!ledger_.isPersonal()) {
  setObjectName(QStringLiteral("partyForm"));
  if (party) {
    editUid_ = party->uid;
    type_ = party->s(keys::type, "customer");
    if (type_.empty()) type_ = "customer";
  } else {
    type_ = request.type.value_or("customer");
  }
  scroll_ = new FormScrollArea(buildForm(party), panel());
  body()->addWidget(scroll_, 1);
  save_ = named(new QPushButton(tq("Save"), panel()), "saveButton");
  save_->setProperty("variant", QStringLiteral("primary"));
  save_->setCursor(Qt::PointingHandCursor);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  body()->addSpacing(metrics().smallGap);
  body()->addWidget(save_);
  setSubmitButton(save_);
  setInitialFocus(name_);
  chooseType(type_);
  showDetails(party != nullptr);
}

QWidget* PartyForm::buildForm(const Rec* party) {
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  if (business_) {
    typeChoice_ = named(new ChipGroup(GroupChip::Look::Segment, form), "typeChoice");
    typeChoice_->add(QStringLiteral("customer"), tq("Customer"));
    typeChoice_->add(QStringLiteral("supplier"), tq("Supplier"));
    typeChoice_->setAccessibleName(tq("Customer") + QStringLiteral(" / ") + tq("Supplier"));
    // Picking a chip runs chooseType, which updates type_ and the heading.
    typeChoice_->setOnChange([this](const QString& type) { chooseType(toStd(type)); });
    layout->addWidget(typeChoice_);
  }

  name_ = formLineEdit("nameField", party ? qs(party->s(keys::name)) : QString(), form);
  auto* nameBox = new QWidget(form);
  auto* nameLayout = new QVBoxLayout(nameBox);
  nameLayout->setContentsMargins(0, 0, 0, 0);
  nameLayout->setSpacing(metrics().smallGap);
  nameLayout->addWidget(new FormField(tq("Name"), name_, nameBox));
  error_ = new ErrorLine(nameBox);
  nameLayout->addWidget(error_);
  layout->addWidget(nameBox);
  // The name's error line clears as soon as the user types in the name.
  connect(name_, &QLineEdit::textEdited, error_, [this] { error_->setError({}); });

  phone_ = formLineEdit("phoneField", party ? qs(party->s(keys::phone)) : QString(), form);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  auto* phone = new FormField(tq("Mobile number"), phone_, form);
  phone->setHelp(tq("Needed for WhatsApp / SMS reminders"));
  layout->addWidget(phone);

  // The opening balance is offered only when adding a party.
  if (!party) layout->addWidget(buildOpening(form));

  more_ = named(new QPushButton(tq("More details"), form), "moreDetailsButton");
  more_->setProperty("variant", QStringLiteral("flat"));
  more_->setCursor(Qt::PointingHandCursor);
  more_->setVisible(!party);  // an edited party shows its details always
  // The button flips the details between shown and hidden.
  connect(more_, &QPushButton::clicked, this, [this] { showDetails(details_->isHidden()); });
  layout->addWidget(more_, 0, Qt::AlignLeft);

  details_ = buildDetails(party, form);
  layout->addWidget(details_);
  layout->addStretch();
  return form;
}

QWidget* PartyForm::buildOpening(QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  opening_ = formLineEdit("openingField", QString(), row);
  acceptAmountsOnly(opening_);
  setLeadingText(opening_, qs(ledger_.currency().symbol));
  layout->addWidget(new FormField(tq("Opening balance (optional)"), opening_, row), 3);
  direction_ = named(new ChipGroup(GroupChip::Look::Segment, row), "directionChoice");
  direction_->add(kTheyOwe, tq("They owe"))->setTone(ColorRole::MoneyIn);
  direction_->add(kIOwe, tq("I owe"))->setTone(ColorRole::MoneyOut);
  direction_->setAccessibleName(tq("They owe") + QStringLiteral(" / ") + tq("I owe"));
  direction_->setValue(kTheyOwe);
  layout->addWidget(direction_, 2, Qt::AlignBottom);
  return row;
}

QWidget* PartyForm::buildDetails(const Rec* party, QWidget* parent) {
  // Each detail field starts from the party's stored text, or empty for a new party.
  auto text = [party](const char* key) { return party ? qs(party->s(key)) : QString(); };
  auto* details = new QWidget(parent);
  details->setObjectName(QStringLiteral("detailsBox"));
  auto* layout = new QVBoxLayout(details);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);

  limit_ = formLineEdit("limitField", text("limit"), details);
  acceptAmountsOnly(limit_);
  setLeadingText(limit_, qs(ledger_.currency().symbol));
  auto* limit = new FormField(tq("Credit limit"), limit_, details);
  limit->setHelp(tq("You are warned before giving credit above this"));
  dueDays_ = formLineEdit("dueDaysField", text("due_days"), details);
  acceptDigitsOnly(dueDays_);
  auto* dueDays = new FormField(tq("Pays within (days)"), dueDays_, details);
  dueDays->setHelp(tq("Credit becomes overdue after this many days"));
  auto* credit = new QHBoxLayout;
  credit->setSpacing(metrics().gap);
  credit->addWidget(limit, 1, Qt::AlignTop);
  credit->addWidget(dueDays, 1, Qt::AlignTop);
  layout->addLayout(credit);

  address_ = formLineEdit("addressField", text("address"), details);
  layout->addWidget(new FormField(tq("Address"), address_, details));

  // The GST details belong to a business; they are kept (hidden) for a person.
  auto* gst = new QWidget(details);
  gst->setObjectName(QStringLiteral("gstDetails"));
  auto* gstLayout = new QVBoxLayout(gst);
  gstLayout->setContentsMargins(0, 0, 0, 0);
  gstLayout->setSpacing(metrics().gap);
  city_ = formLineEdit("cityField", text("city"), gst);
  pin_ = formLineEdit("pinField", text("pin"), gst);
  pin_->setMaxLength(kPinLength);
  pin_->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* place = new QHBoxLayout;
  place->setSpacing(metrics().gap);
  place->addWidget(new FormField(tq("City / town"), city_, gst), 2);
  place->addWidget(new FormField(tq("PIN code"), pin_, gst), 1);
  gstLayout->addLayout(place);
  gstin_ = formLineEdit("gstinField", text("gstin"), gst);
  auto* gstin = new FormField(tq("GSTIN (optional)"), gstin_, gst);
  gstin->setHelp(tq("Needed for B2B invoices, e-invoices and GSTR-1"));
  gstLayout->addWidget(gstin);
  state_ = new StateField(tq("State"), gst);
  // The state comes from the stored state or from the GSTIN, as in stateOfParty.
  state_->setCode(party ? stateOfParty(*party) : std::nullopt);
  bindGstinToState(gstin_, state_);
  gstLayout->addWidget(state_);
  // In a personal book the GST fields are built with the stored values but hidden, so detailFields
  // still writes them back.
  gst->setVisible(business_);
  layout->addWidget(gst);
  return details;
}

void PartyForm::chooseType(const std::string& type) {
  type_ = type;
  // The chip is set here too, so a type chosen in code and the segment shown agree.
  if (typeChoice_) typeChoice_->setValue(qs(type));
  QString heading = tq("Edit details");
  // An edit always reads "Edit details"; a new party's heading depends on the book and the type.
  if (!editUid_) {
    if (!business_)
      heading = tq("Add person");
    else
      heading = type == "supplier" ? tq("Add supplier") : tq("Add customer");
  }
  setHeading(heading);
}

void PartyForm::showDetails(bool shown) {
  details_->setVisible(shown);
  more_->setIcon(
      makeIcon(shown ? Icon::ChevronUp : Icon::ChevronDown, color(ColorRole::Accent), 18));
  more_->setAccessibleDescription(shown ? tq("Shown") : tq("Hidden"));
}

void PartyForm::fail(const QString& error, QWidget* field) {
  // Every error is shown in the one line under the name, whichever field it belongs to.
  error_->setError(error);
  // The caret waits in the field to mend; the message under the name is what shows.
  field->setFocus(Qt::OtherFocusReason);
  // The scroll goes to the name box holding the error, while focus goes to the failing field.
  scroll_->ensureWidgetVisible(error_->parentWidget());
}

Object PartyForm::detailFields() const {
  // Values are trimmed and the GSTIN is upper-cased; a missing state becomes an empty string.
  const std::vector<std::pair<const char*, std::string>> fields{
      {"address", trim(toStd(address_->text()))},
      {"limit", trim(toStd(limit_->text()))},
      {"due_days", trim(toStd(dueDays_->text()))},
      {"gstin", upperAscii(trim(toStd(gstin_->text())))},
      {"city", trim(toStd(city_->text()))},
      {"pin", trim(toStd(pin_->text()))},
      {"state", state_->code().value_or("")},
  };
  Object data;
  // A new party leaves out what is empty; an edit writes it, so a cleared field is cleared.
  for (const auto& [key, value] : fields)
    if (editUid_ || !value.empty()) data.set(Key(key), value);
  return data;
}

void PartyForm::save() {
  const std::string name = trim(toStd(name_->text()));
  // Checks run in order: name, then GSTIN, then PIN. The first failure stops the save, and the
  // details are opened so the bad field is visible.
  if (name.empty()) return fail(tq("Enter a name"), name_);
  // Only the GST details the form shows are checked: a person's hidden ones are kept as they are.
  if (business_) {
    const std::string gstin = upperAscii(trim(toStd(gstin_->text())));
    if (!gstin.empty() && !validGstin(gstin)) {
      showDetails(true);
      return fail(tq("That GSTIN does not look right — 15 characters, check each one"), gstin_);
    }
    const std::string pin = trim(toStd(pin_->text()));
    if (!pin.empty() && !validPinCode(pin)) {
      showDetails(true);
      return fail(tq("A PIN code is 6 digits"), pin_);
    }
  }
  const std::string phone = trim(toStd(phone_->text()));
  if (editUid_) {
    Object patch{{keys::name, name}, {keys::phone, phone}, {keys::type, type_}};
    // An edit sends name, phone, type and every detail field in one update, and reports the edited
    // uid as saved.
    for (const Member& m : detailFields()) patch.set(m.key, m.value);
    ledger_.update(*editUid_, patch);
    savedUid_ = editUid_;
  } else {
    // The opening text is read in minor units at the currency's decimals. A value above
    // kMaxEntryMinor is refused.
    std::int64_t opening = toMinor(toStd(opening_->text()), ledger_.currency().decimals);
    if (opening > kMaxEntryMinor) return fail(tq("Enter an amount"), opening_);
    if (direction_->value() == kIOwe) opening = -opening;
    savedUid_ = ledger_.addParty(name, phone, type_, detailFields(), opening);
  }
  // The form closes only after a successful save; every failure returns earlier and leaves it
  // open.
  dismiss();
}

}  // namespace

void showPartyForm(QWidget* from, Services& services, PartyFormRequest request,
                   std::function<void(std::optional<std::string> savedUid)> done) {
  Ledger& ledger = services.ledger();
  const Rec* party = request.editUid ? ledger.get(*request.editUid) : nullptr;
  // A new party is always editable. An edit needs a record that exists, is not deleted and is of
  // kind "party".
  const bool editable = !request.editUid || (party && !party->del && party->k == "party");
  // A viewer changes nothing; a party that is gone cannot be edited.
  if (!ledger.canWrite() || !editable || !ledger.book()) {
    if (done) done(std::nullopt);
    return;
  }
  auto* form = new PartyForm(services, request, party);
  // done runs when the form closes. The uid is set only by a successful save, so closing without
  // saving reports none.
  form->setOnClosed([form, done = std::move(done)] {
    if (done) done(form->savedUid());
  });
  form->open(from);
}

}  // namespace vk::ui
