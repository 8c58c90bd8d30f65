/*
 * Keeps the untruncated text in full_ and shows an elided copy that fits the current width.
 * setFullText and each resize redo the elision. Both size hints are measured from the full text,
 * so layouts offer room for all of it and the ellipsis appears only when they give less.
 */
#include "ui/widgets/elided_label.h"

#include <algorithm>

namespace vk::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  updateGeometry();
  elide();
}

QSize ElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + 1,
          QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
  // Room for a few letters and the ellipsis; the rest may be cut.
  const int few = fontMetrics().horizontalAdvance(QStringLiteral("Mmm…"));
  return {std::min(few, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::elide() {
  const QMargins m = contentsMargins();
  const int room = width() - m.left() - m.right();
  // Margins wider than the widget would give a negative room, so it is clamped to zero before
  // eliding.
  setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(room, 0)));
}

}  // namespace vk::ui
