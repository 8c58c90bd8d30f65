/*
 * Builds the first-run form inside a scroll area: a centred column that holds a header, a panel of
 * fields and a closing line. The constructor builds every widget before it calls chooseKind, so
 * the kind cards, the name caption and placeholder, and the business-only fields all agree with
 * the draft's kind. draft() reads the widgets back into a Draft. start() trims that Draft, fills
 * in defaults and hands it to the ledger from Services as a new book. Picking a language calls
 * setLang at once, so nothing here has to track the change.
 */
#include "ui/screens/onboarding_screen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/base/text.h"
#include "core/i18n/i18n.h"
#include "core/money/currency.h"
#include "core/store/ledger.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/screens/form_inputs.h"
#include "ui/theme/hud.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/choice_card.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// The two kind strings that chooseKind compares, kind_ stores and start() passes to addBook.
constexpr const char* kBusiness = "business";
constexpr const char* kPersonal = "personal";
constexpr int kHeroIconSize = 44;
constexpr double kHeroSize = 40;

}  // namespace

// kind_ is copied from the draft as it stands; chooseKind at the end of the constructor normalises
// it.
OnboardingScreen::OnboardingScreen(Services& services, Draft draft, QWidget* parent)
    : QWidget(parent), services_(services), kind_(draft.kind) {
  setObjectName(QStringLiteral("onboardingScreen"));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("onboardingScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  // content has no parent until scroll->setWidget takes it over below.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  auto* column = new QWidget(content);
  // The column is capped at formWidth; the stretches on either side of it keep it centred in wider
  // windows.
  column->setMaximumWidth(metrics().formWidth);
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, metrics().pagePadding, 0, metrics().pagePadding);
  columnLayout->setSpacing(metrics().gap);
  columnLayout->addWidget(buildHeader());
  // buildForm creates the cards, name label and business fields that chooseKind touches, so it
  // must run before chooseKind.
  columnLayout->addWidget(buildForm(draft));
  auto* closing = styledLabel(
      tq("Works without internet. Sign in any time to back up and use it on your other devices."),
      TextStyle::Muted, column);
  closing->setObjectName(QStringLiteral("closingLine"));
  closing->setAlignment(Qt::AlignCenter);
  closing->setWordWrap(true);
  columnLayout->addWidget(closing);
  columnLayout->addStretch();

  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(metrics().pagePadding, 0, metrics().pagePadding, 0);
  centring->addStretch();
  // Stretch factor 1 against the plain stretches lets the column grow to its maximum width first;
  // any width left over is split between the two sides.
  centring->addWidget(column, 1);
  centring->addStretch();
  scroll->setWidget(content);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);

  // Any kind other than "personal", including an empty string, ends up as business.
  chooseKind(kind_);
}

QWidget* OnboardingScreen::buildHeader() {
  auto* header = new QWidget(this);
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);

  auto* brand = new QHBoxLayout;
  brand->setSpacing(metrics().gap);
  auto* mark = new QLabel(header);
  mark->setPixmap(
      iconPixmap(Icon::Wallet, color(ColorRole::Accent), kHeroIconSize, devicePixelRatioF()));
  // The icon gets the same shadow colour and blur as the glowing product name beside it, through a
  // drop-shadow effect.
  const TextLook hero = glowText(color(ColorRole::Accent), kHeroSize);
  auto* markGlow = new QGraphicsDropShadowEffect(mark);
  markGlow->setColor(hero.shadow.colour);
  markGlow->setBlurRadius(hero.shadow.blur);
  // A zero offset spreads the glow evenly on all sides instead of casting it in one direction.
  markGlow->setOffset(0, 0);
  mark->setGraphicsEffect(markGlow);
  // The product name is a name, never translated.
  auto* name = new QLabel(QStringLiteral("Vantro Kuvi"), header);
  name->setObjectName(QStringLiteral("productName"));
  setGlowText(name, color(ColorRole::Accent), kHeroSize);
  brand->addStretch();
  brand->addWidget(mark);
  brand->addWidget(name);
  brand->addStretch();
  layout->addLayout(brand);

  auto* tagline =
      styledLabel(tq("Your khata — who owes you, whom you owe — safe, in your language, on every "
                     "device."),
                  TextStyle::Muted, header);
  tagline->setObjectName(QStringLiteral("tagline"));
  tagline->setAlignment(Qt::AlignCenter);
  tagline->setWordWrap(true);
  layout->addWidget(tagline);
  return header;
}

QWidget* OnboardingScreen::buildForm(const Draft& draft) {
  auto* panel = new HudPanel(this, 0.5);
  auto* layout = new QVBoxLayout(panel);
  layout->setSpacing(metrics().gap + 4);
  layout->addWidget(buildLanguageField());
  layout->addWidget(buildKindCards());
  layout->addWidget(buildNameFields(draft));
  layout->addWidget(buildCurrencyField(draft.currency));

  // Kept in a member because keyPressEvent passes it to submitOnEnter.
  startButton_ = named(new QPushButton(tq("Start"), panel), "startButton");
  startButton_->setProperty("variant", QStringLiteral("primary"));
  startButton_->setCursor(Qt::PointingHandCursor);
  connect(startButton_, &QPushButton::clicked, this, [this] { start(); });
  layout->addSpacing(metrics().smallGap);
  layout->addWidget(startButton_);
  return panel;
}

QWidget* OnboardingScreen::buildLanguageField() {
  auto* box = named(new QComboBox(this), "languageBox", tq("Language"));
  // The box selects the entry whose code equals the current language; if none matches, the first
  // entry added stays current.
  const std::string current = appLang();
  for (const Language& language : languages()) {
    box->addItem(qs(language.nativeName), qs(language.code));
    if (language.code == current) box->setCurrentIndex(box->count() - 1);
  }
  // activated fires only when the user picks an entry, not on the setCurrentIndex calls above, so
  // building the box never switches the language.
  connect(box, &QComboBox::activated, this, [box](int index) {
    // Every page is rebuilt in the new language when it changes, this one included.
    setLang(index < 0 ? "en" : toStd(box->itemData(index).toString()));
  });

  auto* caption = new QWidget(this);
  auto* row = new QHBoxLayout(caption);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(metrics().smallGap);
  auto* symbol = new QLabel(caption);
  symbol->setPixmap(iconPixmap(Icon::Translate, color(ColorRole::Accent), metrics().iconSize,
                               devicePixelRatioF()));
  auto* text = styledLabel(tq("Language"), TextStyle::Caption, caption);
  // The caption is set as the box's buddy, which ties the label to the combo box it names.
  text->setBuddy(box);
  row->addWidget(symbol);
  row->addWidget(text);
  row->addStretch();

  auto* field = new QWidget(this);
  auto* layout = new QVBoxLayout(field);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  layout->addWidget(caption);
  layout->addWidget(box);
  return field;
}

QWidget* OnboardingScreen::buildKindCards() {
  auto* cards = new QWidget(this);
  auto* layout = new QHBoxLayout(cards);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap);
  businessCard_ =
      new ChoiceCard(tq("Business"), tq("Shop, service or trade — customers and suppliers"), cards);
  named(businessCard_, "kindBusiness", tq("Business"));
  personalCard_ =
      new ChoiceCard(tq("Personal"), tq("Money lent to or borrowed from people"), cards);
  named(personalCard_, "kindPersonal", tq("Personal"));
  // The exclusive group keeps at most one card checked; chooseKind also sets both cards directly,
  // so programmatic changes stay consistent too.
  auto* group = new QButtonGroup(cards);
  group->setExclusive(true);
  group->addButton(businessCard_);
  group->addButton(personalCard_);
  // Clicks go through chooseKind, so the caption, placeholder and business fields follow the card.
  connect(businessCard_, &QAbstractButton::clicked, this, [this] { chooseKind(kBusiness); });
  connect(personalCard_, &QAbstractButton::clicked, this, [this] { chooseKind(kPersonal); });
  layout->addWidget(businessCard_, 1);
  layout->addWidget(personalCard_, 1);
  return cards;
}

QWidget* OnboardingScreen::buildNameFields(const Draft& draft) {
  auto* fields = new QWidget(this);
  auto* layout = new QVBoxLayout(fields);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().gap + 4);

  nameField_ = formLineEdit("nameField", draft.name, fields);
  // The caption starts empty; chooseKind fills it in for the chosen kind.
  auto* name = new FormField(QString(), nameField_, fields);
  nameLabel_ = name->caption();
  nameLabel_->setObjectName(QStringLiteral("nameLabel"));
  layout->addWidget(name);

  businessFields_ = new QWidget(fields);
  businessFields_->setObjectName(QStringLiteral("businessFields"));
  auto* businessLayout = new QVBoxLayout(businessFields_);
  businessLayout->setContentsMargins(0, 0, 0, 0);
  businessLayout->setSpacing(metrics().gap + 4);
  ownerField_ = formLineEdit("ownerField", draft.owner, businessFields_);
  businessLayout->addWidget(new FormField(tq("Owner name"), ownerField_, businessFields_));
  phoneField_ = formLineEdit("phoneField", draft.phone, businessFields_);
  // The phone keyboard where there is one; any text is kept as typed.
  phoneField_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  businessLayout->addWidget(new FormField(tq("Business phone"), phoneField_, businessFields_));
  layout->addWidget(businessFields_);
  return fields;
}

QWidget* OnboardingScreen::buildCurrencyField(const std::string& code) {
  currencyBox_ = named(new QComboBox(this), "currencyBox", tq("Currency"));
  for (const Currency& currency : currencies())
    currencyBox_->addItem(qs(currencyPickerText(currency)), qs(currency.code));
  // findData gives -1 for a code that is not in the list, and std::max turns that into index 0,
  // the first currency.
  currencyBox_->setCurrentIndex(std::max(0, currencyBox_->findData(qs(code))));
  return new FormField(tq("Currency"), currencyBox_, this);
}

void OnboardingScreen::chooseKind(const std::string& kind) {
  // Only "personal" maps to personal; every other value falls back to business.
  kind_ = kind == kPersonal ? kPersonal : kBusiness;
  const bool business = kind_ == kBusiness;
  businessCard_->setChecked(business);
  personalCard_->setChecked(!business);
  nameLabel_->setText(tq(business ? "Business name" : "Name of this khata"));
  nameField_->setPlaceholderText(tq(business ? "My shop" : "Personal khata"));
  // Hidden for a personal khata, the business fields keep what was typed in them.
  businessFields_->setVisible(business);
}

OnboardingScreen::Draft OnboardingScreen::draft() const {
  // The currency is the item's data, its code, not the shown text. The texts stay untrimmed here;
  // start() trims them.
  return Draft{kind_, toStd(currencyBox_->currentData().toString()), nameField_->text(),
               ownerField_->text(), phoneField_->text()};
}

void OnboardingScreen::start() {
  const Draft filled = draft();
  // A name that is blank or only spaces falls back to the same default text the placeholder shows,
  // translated into the current language.
  std::string name = trim(toStd(filled.name));
  if (name.empty()) name = t(filled.kind == kPersonal ? "Personal khata" : "My shop");
  // Owner and phone are stored whatever the kind, so text typed before switching to personal is
  // saved too.
  Object details{{"owner", trim(toStd(filled.owner))}, {"phone", trim(toStd(filled.phone))}};
  // Nothing else happens here; the screen does not navigate after adding the book.
  services_.ledger().addBook(name, std::move(details), filled.currency, filled.kind);
}

void OnboardingScreen::keyPressEvent(QKeyEvent* event) {
  // Enter in a field starts, as the button does.
  if (!submitOnEnter(event, this, startButton_)) QWidget::keyPressEvent(event);
}

}  // namespace vk::ui
