#include "ui/screens/home_shell.h"

#include <QActionGroup>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/i18n/i18n.h"
#include "core/money/currency.h"
#include "core/store/ledger.h"
#include "ui/screens/book_labels.h"
#include "ui/screens/book_switcher.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/hud.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/row_button.h"

namespace vk::ui {
namespace {

QLabel* namedLabel(TextStyle style, QWidget* parent, const char* objectName) {
  QLabel* label = styledLabel(QString(), style, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

}  // namespace

HomeShell::HomeShell(Ledger& ledger, QWidget* parent) : QWidget(parent), ledger_(ledger) {
  setObjectName(QStringLiteral("homeShell"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildAppBar());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(metrics().pagePadding, metrics().pagePadding, metrics().pagePadding,
                           metrics().pagePadding);
  body->addStretch();
  body->addWidget(buildBookCard(), 1, Qt::AlignTop);
  body->addStretch();
  layout->addLayout(body, 1);

  refresh();
  subscription_ = ledger_.observers().subscribe([this] { refresh(); });
}

HomeShell::~HomeShell() {
  ledger_.observers().unsubscribe(subscription_);
}

QWidget* HomeShell::buildAppBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("appBar"));
  bar->setFixedHeight(metrics().appBarHeight);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(metrics().gap, 0, metrics().gap, 0);
  layout->addWidget(buildBookButton(bar));
  layout->addStretch();
  layout->addWidget(buildLanguageButton(bar));
  return bar;
}

QWidget* HomeShell::buildBookButton(QWidget* parent) {
  bookButton_ = new RowButton(parent);
  bookButton_->setObjectName(QStringLiteral("bookButton"));
  bookIcon_ = new QLabel(bookButton_);
  bookName_ = new ElidedLabel(bookButton_);
  bookName_->setObjectName(QStringLiteral("bookName"));
  bookName_->setMaximumWidth(metrics().bookNameWidth);
  setTextStyle(bookName_, TextStyle::Title);
  roleChip_ = namedLabel(TextStyle::Chip, bookButton_, "roleLabel");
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
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("languageButton"));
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
  auto* group = new QActionGroup(menu);
  const std::string current = appLang();
  for (const Language& language : languages()) {
    QAction* action = menu->addAction(qs(language.nativeName));
    action->setObjectName(QStringLiteral("language_") + qs(language.code));
    action->setCheckable(true);
    action->setChecked(language.code == current);
    group->addAction(action);
    const std::string code(language.code);
    // The whole window is rebuilt in the chosen language.
    connect(action, &QAction::triggered, this, [code] { setLang(code); });
  }
  button->setMenu(menu);
  return button;
}

QWidget* HomeShell::buildBookCard() {
  auto* card = new HudPanel(this, 0.35);
  card->setObjectName(QStringLiteral("bookCard"));
  card->setMaximumWidth(metrics().formWidth);
  auto* layout = new QVBoxLayout(card);
  layout->setSpacing(metrics().smallGap);
  cardTitle_ = namedLabel(TextStyle::Title, card, "bookTitle");
  cardTitle_->setWordWrap(true);
  cardSummary_ = namedLabel(TextStyle::Muted, card, "bookSummary");
  layout->addWidget(cardTitle_);
  layout->addWidget(cardSummary_);
  layout->addSpacing(metrics().gap);

  auto* details = new QFormLayout;
  details->setHorizontalSpacing(metrics().gap * 2);
  details->setVerticalSpacing(metrics().gap);
  details->setLabelAlignment(Qt::AlignLeft);
  auto addRow = [&](const char* caption, const char* objectName) {
    QLabel* value = namedLabel(TextStyle::Body, card, objectName);
    details->addRow(styledLabel(tq(caption), TextStyle::Caption, card), value);
    return value;
  };
  cardKind_ = addRow("Type", "bookKind");
  cardCurrency_ = addRow("Currency", "bookCurrency");
  cardRole_ = addRow("Your role", "bookRole");
  layout->addLayout(details);
  return card;
}

void HomeShell::refresh() {
  const Rec* book = ledger_.book();
  const bool personal = book && isPersonalBook(*book);
  const QString name = book ? qs(book->s("name")) : QStringLiteral("Vantro Kuvi");
  const std::string role = ledger_.roleFor();

  bookIcon_->setPixmap(iconPixmap(bookIcon(personal), color(ColorRole::Accent),
                                  metrics().iconSize + 2, devicePixelRatioF()));
  bookName_->setFullText(name);
  bookButton_->setToolTip(name);
  roleChip_->setText(qs(roleLabel(role)));
  roleChip_->setVisible(book && role != "owner");

  cardTitle_->setText(name);
  cardSummary_->setText(book ? qs(bookSummary(ledger_, *book)) : QString());
  cardKind_->setText(book ? qs(kindLabel(*book)) : QString());
  cardCurrency_->setText(book ? qs(currencyPickerText(ledger_.currency())) : QString());
  cardRole_->setText(book ? qs(roleLabel(role)) : QString());
}

void HomeShell::openBookSwitcher() {
  auto* switcher = new BookSwitcher(ledger_, this);
  switcher->popup(bookButton_->mapToGlobal(QPoint(0, bookButton_->height() + 4)));
}

}  // namespace vk::ui
