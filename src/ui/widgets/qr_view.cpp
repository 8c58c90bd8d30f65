/*
 * Draws a QR code for the text it is given, in a fixed 232 × 232 widget. setText computes the code
 * once, or clears it for an empty text, and schedules a repaint. paintEvent always fills a white
 * rounded square centred in the widget. When a code is held, it then sizes each module to whole
 * device pixels, centres the code with its quiet zone, and fills every dark module as one merged
 * path.
 */
#include "ui/widgets/qr_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/theme/theme.h"

namespace vk::ui {
namespace {
constexpr int kQuietModules = 4;
constexpr int kSide = 232;
}  // namespace

QrView::QrView(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFixedSize(kSide, kSide);
}

void QrView::setText(std::string_view text) {
  // An empty text clears the code without calling qrCode, so the widget paints only the white
  // square.
  code_ = text.empty() ? std::nullopt : qrCode(text, QrLevel::Medium);
  update();
}

QSize QrView::sizeHint() const {
  return {kSide, kSide};
}

void QrView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double side = std::min(width(), height());
  const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
  // Scanners need dark on light whatever the theme: the square is always white.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(square, metrics().radiusButton, metrics().radiusButton);
  if (!code_) return;
  // Worked example: a 25-module code plus four quiet modules on each side spans 33 modules.
  const int modules = code_->size() + 2 * kQuietModules;
  // Whole device pixels per module keep the squares crisp.
  const double module =
      std::max(1.0, std::floor(side * devicePixelRatioF() / modules)) / devicePixelRatioF();
  const double drawn = module * modules;
  // The leftover (232 − 231) / 2 = 0.5 centres the code, and the quiet zone of 4 × 7 pixels moves
  // the origin past it.
  const QPointF origin(square.left() + (side - drawn) / 2 + kQuietModules * module,
                       square.top() + (side - drawn) / 2 + kQuietModules * module);
  QPainterPath dark;
  for (int y = 0; y < code_->size(); ++y)
    for (int x = 0; x < code_->size(); ++x)
      if (code_->dark(x, y))
        dark.addRect(QRectF(origin.x() + x * module, origin.y() + y * module, module, module));
  // Antialiasing is turned off so module edges that sit on device pixels stay sharp. simplified()
  // merges the touching squares into one outline, so no seams show between them.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillPath(dark.simplified(), Qt::black);
}

}  // namespace vk::ui
