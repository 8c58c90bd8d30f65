/*
 * Floats a primary push button over its parent's bottom-right corner. It filters the parent's
 * events and re-places itself on each resize or layout request, fitting its content and keeping a
 * page-padding margin.
 */
#include "ui/widgets/floating_button.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

#include "ui/theme/hud.h"
#include "ui/theme/theme.h"

namespace vk::ui {

FloatingButton::FloatingButton(Icon icon, const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
  setProperty("variant", QStringLiteral("primary"));
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(text);
  const int iconSize = metrics().iconSize;
  setIcon(makeIcon(icon, color(ColorRole::Window), iconSize));
  setIconSize(QSize(iconSize, iconSize));
  const Glow glow = neonGlow(color(ColorRole::Accent), 1.0);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(glow[0].colour);
  shadow->setBlurRadius(glow[0].blur);
  shadow->setOffset(0, 0);
  setGraphicsEffect(shadow);
  // Watching the parent is what keeps the button in the corner as the parent changes size. This
  // line dereferences parent, so the button needs one at construction.
  parent->installEventFilter(this);
  place();
  raise();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
    place();
  return QPushButton::eventFilter(watched, event);
}

void FloatingButton::place() {
  adjustSize();
  const int margin = metrics().pagePadding;
  move(parentWidget()->width() - width() - margin, parentWidget()->height() - height() - margin);
  // Raised on every placement, so siblings added after it do not cover it.
  raise();
}

}  // namespace vk::ui
