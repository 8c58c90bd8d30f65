/*
 * Picks an avatar colour and letter from a name and paints them as a tinted circle with a ring.
 * NameAvatar is a fixed-size widget that stores the name and paints through the same function.
 */
#include "ui/widgets/name_avatar.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include "ui/theme/theme.h"

namespace vk::ui {

int avatarColorIndex(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return 0;
  // Example: a first code unit of 65 with 7 colours gives 65 % 7 = 2. Only that one unit counts,
  // so a surrogate pair is judged by its high half.
  return int(trimmed.at(0).unicode()) % avatarColorCount();
}

QString avatarLetter(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
  // Cutting at the first grapheme boundary keeps a combined or surrogate-pair character whole; the
  // fallback takes one code unit if no boundary is found.
  const qsizetype end = graphemes.toNextBoundary();
  return trimmed.left(end > 0 ? end : 1).toUpper();
}

void paintNameAvatar(QPainter& painter, const QRectF& circle, const QString& name) {
  const QColor colour = avatarColor(avatarColorIndex(name));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = colour;
  fill.setAlphaF(0.16f);
  QColor ring = colour;
  ring.setAlphaF(0.6f);
  painter.setBrush(fill);
  painter.setPen(QPen(ring, 1));
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setFont(themeFont(0.42 * circle.height(), QFont::ExtraBold));
  painter.setPen(colour);
  painter.drawText(circle, Qt::AlignCenter, avatarLetter(name));
  painter.restore();
}

NameAvatar::NameAvatar(const QString& name, int size, QWidget* parent)
    : QWidget(parent), size_(size) {
  setFixedSize(size, size);
  setName(name);
}

void NameAvatar::setName(const QString& name) {
  name_ = name;
  update();
}

QSize NameAvatar::sizeHint() const {
  return {size_, size_};
}

void NameAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintNameAvatar(painter, QRectF(rect()), name_);
}

}  // namespace vk::ui
