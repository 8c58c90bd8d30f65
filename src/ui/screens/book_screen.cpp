// The business profile page: a new book, or the current book's name, kind, currency, UPI ID and
// business details. The GSTIN is checked with its check character and names the state; the UPI
// ID and the PIN code are checked before anything is written.
#include "ui/screens/book_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/gst/contact_checks.h"
#include "core/gst/gst_basics.h"
#include "core/money/currency.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/form_inputs.h"
#include "ui/screens/state_field.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/scrolling_column.h"

namespace vk::ui {
namespace {

const QString kBusiness = QStringLiteral("business");
const QString kPersonal = QStringLiteral("personal");
// Also the field's max length, so a seventh digit cannot be typed.
constexpr int kPinLength = 6;
constexpr int kAddressLines = 2;
// The live check fires only at exactly this length.
constexpr std::size_t kGstinLength = 15;

// Shared by the live check and by save, so both show the same words.
QString gstinError() {
  return tq("That GSTIN does not look right — 15 characters, check each one");
}

// The profile keys the page writes, every one of them on every save.
constexpr const char* kProfileKeys[] = {"owner", "phone", "email", "address", "gstin",
                                        "upi",   "city",  "pin",   "state"};

// The page keeps pointers to every input built in buildForm and buildBusinessFields; save and
// profile read them back. An empty bookUid_ means a new book.
class BookScreen : public QWidget {
 public:
  BookScreen(Services& services, std::optional<std::string> bookUid);
  void focusName() { name_->setFocus(Qt::OtherFocusReason); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildForm(const Rec* book);
  QWidget* buildBusinessFields(const Object& biz, QWidget* parent);
  void chooseKind(const QString& kind);
  void checkGstinAsTyped();
  void fail(const QString& error, QWidget* field);
  void save();
  Object profile(const Object& old) const;

  Ledger& ledger_;
  std::optional<std::string> bookUid_;
  QScrollArea* scroll_ = nullptr;

  ChipGroup* kind_ = nullptr;
  FormField* nameField_ = nullptr;
  QLineEdit* name_ = nullptr;
  ErrorLine* error_ = nullptr;
  QComboBox* currency_ = nullptr;
  QLineEdit* upi_ = nullptr;
  QWidget* business_ = nullptr;
  QLineEdit* owner_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* email_ = nullptr;
  QPlainTextEdit* address_ = nullptr;
  QLineEdit* city_ = nullptr;
  QLineEdit* pin_ = nullptr;
  QLineEdit* gstin_ = nullptr;
  ErrorLine* gstinCheck_ = nullptr;
  StateField* state_ = nullptr;
  QPushButton* save_ = nullptr;
};

BookScreen::BookScreen(Services& services, std::optional<std::string> bookUid)
    : ledger_(services.ledger()), bookUid_(std::move(bookUid)) {
  setObjectName(QStringLiteral("bookScreen"));
  // This lookup only fills the form; save looks the book up again before writing.
  const Rec* book = bookUid_ ? ledger_.get(*bookUid_) : nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageHeader(book ? tq("Business profile") : tq("Add a book"), this));

  scroll_ = scrollingForm("bookScroll", buildForm(book), metrics().formWidth, this);
  layout->addWidget(scroll_, 1);

  // Must run after buildForm, since it sets kind_, nameField_ and business_. A stored kind other
  // than "personal", or no book at all, opens as business.
  chooseKind(book && book->s("kind") == "personal" ? kPersonal : kBusiness);
  // The book went while its page was open (deleted here or by its owner): nothing to edit.
  if (bookUid_)
    observe(this, ledger_.observers(), [this] {
      // Runs on every ledger change; it pops only when the book is gone or marked deleted and the
      // page still sits in a frame.
      const Rec* current = ledger_.get(*bookUid_);
      if ((!current || current->del) && Frame::of(this)) Frame::of(this)->pop();
    });
}

QWidget* BookScreen::buildForm(const Rec* book) {
  const Value* bizValue = book ? book->data.find("biz") : nullptr;
  // A missing or non-object "biz" gives an empty Object, so every profile field starts empty.
  const Object biz = bizValue && bizValue->object() ? *bizValue->object() : Object{};
  auto* panel = new HudPanel(this, 0.5);
  auto* layout = new QVBoxLayout(panel);
  layout->setSpacing(metrics().gap + 4);

  kind_ = named(new ChipGroup(GroupChip::Look::Segment, panel), "kindChoice",
                tq("Business") + QStringLiteral(" / ") + tq("Personal"));
  kind_->add(kBusiness, tq("Business"))->setSymbol(Icon::Shop);
  kind_->add(kPersonal, tq("Personal"))->setSymbol(Icon::People);
  kind_->setOnChange([this](const QString& kind) { chooseKind(kind); });
  layout->addWidget(kind_);

  auto* nameBox = new QWidget(panel);
  auto* nameLayout = new QVBoxLayout(nameBox);
  nameLayout->setContentsMargins(0, 0, 0, 0);
  nameLayout->setSpacing(metrics().smallGap);
  name_ = formLineEdit("nameField", book ? qs(book->s("name")) : QString(), nameBox);
  nameField_ = new FormField(QString(), name_, nameBox);
  nameLayout->addWidget(nameField_);
  error_ = new ErrorLine(nameBox);
  nameLayout->addWidget(error_);
  layout->addWidget(nameBox);
  // Clearing on edit matters because error_ is the one error line for the whole page: save's UPI,
  // GSTIN and PIN messages land here too.
  connect(name_, &QLineEdit::textEdited, error_, [this] { error_->setError({}); });

  currency_ = named(new QComboBox(panel), "currencyBox");
  for (const Currency& currency : currencies())
    currency_->addItem(qs(currencyPickerText(currency)), qs(currency.code));
  // An existing book without a currency falls back to INR; a new book takes the ledger's current
  // currency.
  const std::string code = book ? book->s("currency", "INR") : std::string(ledger_.currency().code);
  // findData gives -1 when no item holds that code, and std::max turns that into the first item.
  currency_->setCurrentIndex(std::max(0, currency_->findData(qs(currencyOf(code).code))));
  layout->addWidget(new FormField(tq("Currency"), currency_, panel));

  upi_ = formLineEdit("upiField", qs(textOf(biz, "upi")), panel);
  upi_->setPlaceholderText(QStringLiteral("name@okbank"));  // an example, the same everywhere
  auto* upi = new FormField(tq("UPI ID for payments"), upi_, panel, Icon::QrCode);
  upi->setHelp(tq(R"(Shows a payment QR and "Pay by UPI" in reminders and statements)"));
  layout->addWidget(upi);

  business_ = buildBusinessFields(biz, panel);
  layout->addWidget(business_);

  save_ = named(new QPushButton(tq("Save"), panel), "saveButton");
  save_->setProperty("variant", QStringLiteral("primary"));
  save_->setCursor(Qt::PointingHandCursor);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  layout->addSpacing(metrics().smallGap);
  layout->addWidget(save_);
  return panel;
}

QWidget* BookScreen::buildBusinessFields(const Object& biz, QWidget* parent) {
  auto text = [&biz](const char* key) { return qs(textOf(biz, key)); };
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("businessFields"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap + 4);

  owner_ = formLineEdit("ownerField", text("owner"), box);
  layout->addWidget(new FormField(tq("Owner name"), owner_, box));
  phone_ = formLineEdit("phoneField", text("phone"), box);
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  email_ = formLineEdit("emailField", text("email"), box);
  email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  auto* contact = new QHBoxLayout;
  contact->setSpacing(metrics().gap);
  contact->addWidget(new FormField(tq("Business phone"), phone_, box), 1);
  contact->addWidget(new FormField(tq("Email"), email_, box), 1);
  layout->addLayout(contact);

  address_ = named(new QPlainTextEdit(text("address"), box), "addressField");
  address_->setTabChangesFocus(true);
  const int lineHeight = address_->fontMetrics().lineSpacing();
  // Two lines inside the field's padding, border and the document's own margin.
  address_->setFixedHeight(kAddressLines * lineHeight + 2 * (9 + 1 + 4) + 4);
  layout->addWidget(new FormField(tq("Address"), address_, box));

  city_ = formLineEdit("cityField", text("city"), box);
  pin_ = formLineEdit("pinField", text("pin"), box);
  pin_->setMaxLength(kPinLength);
  pin_->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* place = new QHBoxLayout;
  place->setSpacing(metrics().gap);
  place->addWidget(new FormField(tq("City / town"), city_, box), 2);
  place->addWidget(new FormField(tq("PIN code"), pin_, box), 1);
  layout->addLayout(place);

  gstin_ = formLineEdit("gstinField", text("gstin"), box);
  auto* gstinBox = new QWidget(box);
  auto* gstinLayout = new QVBoxLayout(gstinBox);
  gstinLayout->setContentsMargins(0, 0, 0, 0);
  gstinLayout->setSpacing(metrics().smallGap);
  gstinLayout->addWidget(new FormField(tq("GSTIN (optional)"), gstin_, gstinBox));
  gstinCheck_ = new ErrorLine(gstinBox);
  gstinCheck_->setObjectName(QStringLiteral("gstinCheck"));
  gstinLayout->addWidget(gstinCheck_);
  layout->addWidget(gstinBox);
  state_ = new StateField(tq("State"), box);
  auto code = stateCodeOf(biz.find("state"));
  // With no stored state, the state the stored GSTIN names is used, after upper-casing it as save
  // does.
  if (!code) code = stateCodeOf(upperAscii(textOf(biz, "gstin")));
  state_->setCode(code);
  bindGstinToState(gstin_, state_);
  // textChanged also fires on text set by code, so a GSTIN changed that way is checked too.
  connect(gstin_, &QLineEdit::textChanged, gstinCheck_, [this] { checkGstinAsTyped(); });
  // Run once now so a wrong GSTIN already stored shows its error as the page opens.
  checkGstinAsTyped();
  layout->addWidget(state_);
  return box;
}

void BookScreen::checkGstinAsTyped() {
  // Said as soon as all 15 characters are there, not only on saving; shorter is still typing.
  const std::string gstin = upperAscii(trim(toStd(gstin_->text())));
  // 14 characters shows nothing, and 15 with a bad check character shows the error. Longer text is
  // not flagged here; save's validGstin judges it then.
  const bool wrong = gstin.size() == kGstinLength && !validGstin(gstin);
  gstinCheck_->setError(wrong ? gstinError() : QString());
}

void BookScreen::chooseKind(const QString& kind) {
  // Any value other than kPersonal counts as business.
  const bool business = kind != kPersonal;
  kind_->setValue(business ? kBusiness : kPersonal);
  nameField_->setCaption(business ? tq("Business name") : tq("Name of this khata"));
  // Hidden for a personal khata, the business fields keep what they hold.
  business_->setVisible(business);
}

// Every error shows under the name, so the view scrolls to the name box (error_'s parent) while
// focus goes to the failing field.
void BookScreen::fail(const QString& error, QWidget* field) {
  error_->setError(error);
  // The caret waits in the field to mend; the message under the name is what shows.
  field->setFocus(Qt::OtherFocusReason);
  scroll_->ensureWidgetVisible(error_->parentWidget());
}

Object BookScreen::profile(const Object& old) const {
  // The order must match kProfileKeys index for index; a new key needs its value at the same
  // place. An unset state is written as "".
  const std::string values[] = {trim(toStd(owner_->text())),
                                trim(toStd(phone_->text())),
                                trim(toStd(email_->text())),
                                trim(toStd(address_->toPlainText())),
                                upperAscii(trim(toStd(gstin_->text()))),
                                trim(toStd(upi_->text())),
                                trim(toStd(city_->text())),
                                trim(toStd(pin_->text())),
                                state_->code().value_or("")};
  // Keys the profile already had and the page does not show stay as they were.
  Object biz = old;
  // Empty values are set too, so clearing a field stores "" rather than leaving the old value.
  for (std::size_t i = 0; i < std::size(kProfileKeys); ++i)
    biz.set(Key(kProfileKeys[i]), values[i]);
  return biz;
}

// The checks run in order (name, UPI, then GSTIN and PIN for a business only), and the first
// failure returns before anything is written.
void BookScreen::save() {
  const std::string name = trim(toStd(name_->text()));
  if (name.empty()) return fail(tq("Enter a name"), name_);
  const std::string upi = trim(toStd(upi_->text()));
  if (!upi.empty() && !validUpiId(upi))
    return fail(tq("That UPI ID does not look right (example: name@okbank)"), upi_);
  // A personal book's hidden business fields are kept as they are, not checked.
  const bool business = kind_->value() == kBusiness;
  if (business) {
    const std::string gstin = upperAscii(trim(toStd(gstin_->text())));
    if (!gstin.empty() && !validGstin(gstin)) return fail(gstinError(), gstin_);
    const std::string pin = trim(toStd(pin_->text()));
    if (!pin.empty() && !validPinCode(pin)) return fail(tq("A PIN code is 6 digits"), pin_);
  }
  // The item data holds the currency code, not the picker text.
  const std::string currency = toStd(currency_->currentData().toString());
  const std::string kind = toStd(kind_->value());
  const Rec* book = bookUid_ ? ledger_.get(*bookUid_) : nullptr;
  // A book deleted after the page opened gets no write; the return skips the pop as well.
  if (bookUid_ && (!book || book->del)) return;
  const Value* oldBiz = book ? book->data.find("biz") : nullptr;
  // The stored biz object is the base, so keys the page does not show survive the save.
  Object biz = profile(oldBiz && oldBiz->object() ? *oldBiz->object() : Object{});
  Frame* frame = Frame::of(this);
  if (book)
    ledger_.update(
        book->uid,
        {{"name", name}, {"kind", kind}, {"currency", currency}, {"biz", std::move(biz)}});
  else
    ledger_.addBook(name, std::move(biz), currency, kind);  // and it becomes the current book
  // With no frame the page stays open after the write.
  if (frame) frame->pop();
}

void BookScreen::keyPressEvent(QKeyEvent* event) {
  // Enter in a field saves, as the button does (the address takes Enter as a new line).
  if (!submitOnEnter(event, this, save_)) QWidget::keyPressEvent(event);
}

}  // namespace

// Returns without a word when `from` has no frame. For an existing uid it also returns when the
// book is missing, deleted or not a "book" record, or when the user's role is neither owner nor
// manager. A new book has no role check.
void showBookScreen(QWidget* from, Services& services, std::optional<std::string> bookUid) {
  Frame* frame = Frame::of(from);
  if (!frame) return;
  Ledger& ledger = services.ledger();
  if (bookUid) {
    // The profile is for those who may delete in the book: its owner and managers.
    const Rec* book = ledger.get(*bookUid);
    const std::string role = ledger.roleFor(*bookUid);
    if (!book || book->del || book->k != "book" || (role != "owner" && role != "manager")) return;
  }
  auto* page = new BookScreen(services, std::move(bookUid));
  // The page is pushed first and focused after, once it sits in the frame.
  frame->push(page);
  // Straight to the name, not the back arrow.
  page->focusName();
}

}  // namespace vk::ui
