/*
 * Builds a vertically centred placeholder. Equal stretches above and below hold an accent icon
 * with a soft glow, a heading, muted wrapped text capped at 420 wide, and an empty layout that
 * callers fill with buttons. The title label is created even for an empty title and is only
 * hidden, so title() has a label to read.
 */
#include "ui/widgets/empty_state.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kIconSize = 40;
constexpr int kSpaceAround = 48;
constexpr int kTextWidth = 420;
}  // namespace

EmptyState::EmptyState(Icon icon, const QString& text, const QString& title, QWidget* parent)
    : QWidget(parent), actions_(new QVBoxLayout) {
  setObjectName(QStringLiteral("emptyState"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(metrics().pagePadding, kSpaceAround, metrics().pagePadding,
                             kSpaceAround);
  layout->setSpacing(metrics().gap);
  layout->addStretch(1);

  auto* symbol = new QLabel(this);
  symbol->setPixmap(
      iconPixmap(icon, color(ColorRole::Accent, 0.7), kIconSize, devicePixelRatioF()));
  // Zero offset turns the drop shadow into an even glow around the icon.
  auto* glow = new QGraphicsDropShadowEffect(symbol);
  glow->setColor(color(ColorRole::Accent, 0.55));
  glow->setBlurRadius(18);
  glow->setOffset(0, 0);
  symbol->setGraphicsEffect(glow);
  layout->addWidget(symbol, 0, Qt::AlignHCenter);

  title_ = styledLabel(title, TextStyle::Heading, this);
  title_->setObjectName(QStringLiteral("emptyTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  // Hidden rather than left out, so title() still has a label to read.
  title_->setVisible(!title.isEmpty());
  layout->addWidget(title_, 0, Qt::AlignHCenter);

  text_ = styledLabel(text, TextStyle::Muted, this);
  text_->setObjectName(QStringLiteral("emptyText"));
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  text_->setMaximumWidth(kTextWidth);
  // Between two stretches the text takes its full width (up to the maximum) and wraps below it.
  auto* centred = new QHBoxLayout;
  centred->addStretch();
  centred->addWidget(text_, 100);
  centred->addStretch();
  text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout->addLayout(centred);

  actions_->setSpacing(metrics().smallGap);
  layout->addLayout(actions_);
  layout->addStretch(1);
  // Set once from the constructor's strings and not changed by setText. For example, the title "No
  // customers" and the text "Add one" give "No customers. Add one".
  setAccessibleName(title.isEmpty() ? text : title + QStringLiteral(". ") + text);
}

void EmptyState::setText(const QString& text) {
  text_->setText(text);
}
QString EmptyState::text() const {
  return text_->text();
}
QString EmptyState::title() const {
  return title_->text();
}

}  // namespace vk::ui
