/*
 * Builds the header bar of a pushed page and two keyboard helpers that pages share. PageHeader
 * lays out a back button that pops the enclosing Frame, a title that takes the spare width and a
 * trailing layout for the page's own buttons. bindSearchShortcut points the platform Find key at a
 * page's search field, and submitOnEnter lets a form's key handler send Enter to a button.
 */
#include "ui/frame/page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "ui/frame/frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

PageHeader::PageHeader(const QString& title, QWidget* parent)
    : QFrame(parent),
      back_(new QToolButton(this)),
      title_(new ElidedLabel(this)),
      trailing_(new QHBoxLayout) {
  setObjectName(QStringLiteral("appBar"));
  setFixedHeight(metrics().appBarHeight);
  auto* layout = new QHBoxLayout(this);
  // Left margin is the small gap and right the full gap, with no vertical margins, so the fixed
  // height alone sets where the row sits.
  layout->setContentsMargins(metrics().smallGap, 0, metrics().gap, 0);
  layout->setSpacing(metrics().smallGap);

  named(back_, "backButton", tq("Back"));
  back_->setToolTip(tq("Back") + QStringLiteral(" (Esc)"));
  // Two pixels over the theme icon size: with an iconSize of 20 the arrow is drawn and shown at
  // 22×22.
  const int iconSize = metrics().iconSize + 2;
  back_->setIcon(makeIcon(Icon::Back, color(ColorRole::Text), iconSize));
  back_->setIconSize(QSize(iconSize, iconSize));
  back_->setCursor(Qt::PointingHandCursor);
  connect(back_, &QToolButton::clicked, this, [this] {
    // Frame::of can give null for a header outside any frame; a click then does nothing.
    if (Frame* frame = Frame::of(this)) frame->pop();
  });
  layout->addWidget(back_);

  title_->setObjectName(QStringLiteral("pageTitle"));
  setTextStyle(title_, TextStyle::Title);
  title_->setFullText(title);
  // Stretch 1 gives the title all spare width, which pushes the trailing layout to the right end.
  layout->addWidget(title_, 1);
  trailing_->setSpacing(metrics().smallGap);
  layout->addLayout(trailing_);
}

void PageHeader::setTitle(const QString& title) {
  title_->setFullText(title);
}

QString PageHeader::title() const {
  return title_->fullText();
}

void bindSearchShortcut(QWidget* page, QLineEdit* field) {
  auto* find = new QShortcut(QKeySequence::Find, page);
  // Fires only while the focus is inside this page, so pages that each bind Find don't clash.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(find, &QShortcut::activated, field, [field] {
    field->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old query lets the next keystrokes replace it.
    field->selectAll();
  });
}

bool submitOnEnter(QKeyEvent* event, QWidget* scope, QAbstractButton* submit) {
  // Return and keypad Enter both count; any other key gives false so the caller passes it on.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  // A focused button outside the scope is not pressed; the submit button is pressed instead if it
  // is enabled and visible within the scope.
  if (focused && scope->isAncestorOf(focused))
    focused->click();
  else if (submit && submit->isEnabled() && submit->isVisibleTo(scope))
    submit->click();
  // Enter is consumed and true returned even when no button could be pressed.
  event->accept();
  return true;
}

}  // namespace vk::ui
