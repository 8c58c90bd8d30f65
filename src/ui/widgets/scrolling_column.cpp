/*
 * Builds frameless, resizable scroll areas whose scrolled widget is named "scrollContent".
 * scrollingColumn and scrollingForm centre a width-capped widget between two stretches inside the
 * page padding. scrollingColumn returns the column empty for the caller to fill, while
 * scrollingForm wraps a form that is already built. scrollingSections returns a vertical layout
 * across the full width, for the caller to add sections to.
 */
#include "ui/widgets/scrolling_column.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/theme/theme.h"

namespace vk::ui {

ScrollingColumn scrollingColumn(const char* objectName, int maxWidth, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QString::fromLatin1(objectName));
  // With widgetResizable, the content follows the viewport's width, so the stretches can centre
  // the column.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  // Set before it is filled: moving a built page into the scroll area would style it again.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  area->setWidget(content);
  auto* column = new QWidget(content);
  column->setMaximumWidth(maxWidth);
  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(metrics().pagePadding, 0, metrics().pagePadding, 0);
  centring->addStretch();
  // A stretch factor of 1 between two stretches lets the column grow until setMaximumWidth stops
  // it, after which the stretches share the remaining space equally.
  centring->addWidget(column, 1);
  centring->addStretch();
  return {area, column};
}

QScrollArea* scrollingForm(const char* objectName, QWidget* form, int maxWidth, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QString::fromLatin1(objectName));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(metrics().pagePadding, metrics().gap, metrics().pagePadding,
                               metrics().pagePadding);
  centring->addStretch();
  // The cap is set on the caller's form, so a form wider than maxWidth is narrowed.
  form->setMaximumWidth(maxWidth);
  centring->addWidget(form, 1);
  centring->addStretch();
  // Here the content is attached only after its layout holds the form.
  area->setWidget(content);
  return area;
}

ScrollingSections scrollingSections(const char* objectName, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(QString::fromLatin1(objectName));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("scrollContent"));
  auto* column = new QVBoxLayout(content);
  // The sections' glow reaches into the padding.
  const int pad = metrics().pagePadding - metrics().glowMargin;
  // The gap above and the page padding below match scrollingForm. Only the sides use the reduced
  // padding.
  column->setContentsMargins(pad, metrics().gap, pad, metrics().pagePadding);
  column->setSpacing(metrics().gap);
  return {area, content, column};
}

}  // namespace vk::ui
