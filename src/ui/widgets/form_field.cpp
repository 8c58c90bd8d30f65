/*
 * Provides the building blocks of forms. FormField stacks a caption (optionally behind an icon),
 * the field and a hidden help line, and aims the caption's buddy, accessible name and description
 * at input(), which is the field's focus proxy when it has one. withSuffix makes such a proxy by
 * boxing an edit with a unit label. LeadingText sits inside a line edit and widens the edit's left
 * text margin so typing starts after it. ErrorLine hides itself while the error is empty, and
 * FormScrollArea sizes to its content and scrolls focused fields into view.
 */
#include "ui/widgets/form_field.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {

constexpr int kLeadingGap = 6;  // between the leading text and what is typed
const char* const kLeadingName = "leadingText";

// Keeps the leading text at the start of its edit, centred on the line, and the typing after it.
class LeadingText : public QLabel {
 public:
  // Parented to the edit so it is drawn inside it; mouse events pass through, so clicks still
  // reach the edit and place the cursor.
  LeadingText(const QString& text, QLineEdit* edit) : QLabel(text, edit), edit_(edit) {
    setObjectName(QString::fromLatin1(kLeadingName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->installEventFilter(this);
    place();
  }
  void place() {
    setFont(edit_->font());
    adjustSize();
    const QMargins margins = edit_->textMargins();
    // Only the left margin changes: the label's width plus 6. For example, a label 10 pixels wide
    // gives a left margin of 16.
    edit_->setTextMargins(width() + kLeadingGap, margins.top(), margins.right(), margins.bottom());
    // The style sheet gives fields 12 of padding on the left.
    move(metrics().gap + 1, (edit_->height() - height()) / 2);
  }

 protected:
  // A font change refits the label to the edit's font, and a resize recentres it vertically.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
      place();
    return QLabel::eventFilter(watched, event);
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

FormField::FormField(const QString& caption, QWidget* field, QWidget* parent,
                     std::optional<Icon> icon)
    : QWidget(parent),
      caption_(styledLabel(caption, TextStyle::Caption, this)),
      help_(styledLabel(QString(), TextStyle::Small, this)),
      field_(field) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  if (icon) {
    auto* row = new QHBoxLayout;
    row->setSpacing(metrics().smallGap);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(
        iconPixmap(*icon, color(ColorRole::Accent), metrics().iconSize - 4, devicePixelRatioF()));
    row->addWidget(symbol);
    row->addWidget(caption_, 1);
    layout->addLayout(row);
  } else {
    layout->addWidget(caption_);
  }
  field->setParent(this);
  layout->addWidget(field);
  help_->setWordWrap(true);
  help_->hide();
  layout->addWidget(help_);
  // The buddy is input(), so the caption's mnemonic focuses the inner edit of a boxed field rather
  // than the box.
  QWidget* control = input();
  caption_->setBuddy(control);
  // A name already set on the control, for example by textField, is kept. setCaption, by contrast,
  // overwrites it.
  if (control->accessibleName().isEmpty()) control->setAccessibleName(caption);
}

QWidget* FormField::input() const {
  return field_->focusProxy() ? field_->focusProxy() : field_;
}

void FormField::setCaption(const QString& caption) {
  caption_->setText(caption);
  input()->setAccessibleName(caption);
}

void FormField::setHelp(const QString& help) {
  help_->setText(help);
  // Clearing the help hides the line and also clears the accessible description.
  help_->setVisible(!help.isEmpty());
  input()->setAccessibleDescription(help);
}

QLineEdit* textField(const char* objectName, const QString& accessibleName, Keyboard keyboard,
                     QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(objectName));
  field->setAccessibleName(accessibleName);
  switch (keyboard) {
    case Keyboard::Decimal:
      field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      break;
    case Keyboard::Digits:
      field->setInputMethodHints(Qt::ImhDigitsOnly);
      break;
    case Keyboard::Text:
      break;
  }
  return field;
}

QLineEdit* moneyField(const char* objectName, const QString& accessibleName, const QString& symbol,
                      QWidget* parent) {
  QLineEdit* field = textField(objectName, accessibleName, Keyboard::Decimal, parent);
  setTextColor(setLeadingText(field, symbol), ColorRole::Muted);
  return field;
}

QWidget* withSuffix(QLineEdit* field, const QString& suffix, QWidget* parent, QLabel** label) {
  auto* box = new QWidget(parent);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap + 2);
  field->setParent(box);
  layout->addWidget(field, 1);
  QLabel* text = styledLabel(suffix, TextStyle::Muted, box);
  layout->addWidget(text);
  // Focus given to the box passes to the edit; FormField's input() looks for this proxy.
  box->setFocusProxy(field);
  if (label) *label = text;
  return box;
}

QLabel* setLeadingText(QLineEdit* edit, const QString& text) {
  // Found by name: the label's class has no meta-object of its own.
  for (auto* existing : edit->findChildren<QLabel*>(QString::fromLatin1(kLeadingName))) {
    auto* leading = static_cast<LeadingText*>(existing);
    leading->setText(text);
    leading->place();
    return leading;
  }
  return new LeadingText(text, edit);
}

ErrorLine::ErrorLine(QWidget* parent, const char* objectName)
    : QWidget(parent), text_(new QLabel(this)) {
  setObjectName(QString::fromLatin1(objectName));
  setTextStyle(text_, TextStyle::Muted);
  setTextColor(text_, ColorRole::MoneyOut);
  text_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text_);
  hide();
}

void ErrorLine::setError(const QString& error) {
  text_->setText(error);
  setVisible(!error.isEmpty());
  setAccessibleName(error);
}

QString ErrorLine::error() const {
  // isHidden checks only this widget's own hidden flag, so an error set on a line inside a hidden
  // page still reads back.
  return isHidden() ? QString() : text_->text();
}

FormScrollArea::FormScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  // The content follows the area's width, and with the horizontal bar off a wide form wraps
  // instead of scrolling sideways.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area is no stop of its own: Tab and clicks reach the fields inside.
  setFocusPolicy(Qt::NoFocus);
  content->setObjectName(QStringLiteral("scrollContent"));
  setWidget(content);
  content->installEventFilter(this);
  // Any focus change to a widget inside the content scrolls it into view with a gap-sized margin,
  // so tabbing down a long form keeps the current field visible.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now, 0, metrics().gap);
  });
}

bool FormScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // The content grew or shrank: so does the area, and the sheet around it.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

QSize FormScrollArea::sizeHint() const {
  const QSize content = widget() ? widget()->sizeHint() : QSize();
  // The width includes the vertical scroll bar, so the content need not shrink when the bar
  // appears. The height is the content's own.
  return {content.width() + verticalScrollBar()->sizeHint().width(), content.height()};
}

QSize FormScrollArea::minimumSizeHint() const {
  // Whatever the content, the area may shrink to three list rows tall, and the rest scrolls.
  return {0, 3 * metrics().listRowHeight};
}

int FormScrollArea::heightForWidth(int width) const {
  QWidget* content = widget();
  if (!content) return 0;
  return content->hasHeightForWidth() ? content->heightForWidth(width)
                                      : content->sizeHint().height();
}

}  // namespace vk::ui
