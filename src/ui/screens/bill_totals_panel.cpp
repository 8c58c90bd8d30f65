#include "ui/screens/bill_totals_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/money/money.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

constexpr double kTotalSize = 24;

void clear(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    if (QLayout* inner = item->layout()) clear(inner);
    delete item;
  }
}

// Room around the text for its glow.
constexpr int kGlowRoom = 4;

}  // namespace

GlowAmount::GlowAmount(double size, QWidget* parent) : QWidget(parent), size_(size) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GlowAmount::setAmount(const QString& amount, const QColor& colour) {
  amount_ = amount;
  colour_ = colour;
  setAccessibleName(amount);
  updateGeometry();
  update();
}

QSize GlowAmount::sizeHint() const {
  const QFontMetrics metrics(glowText(colour_, size_).font);
  return {metrics.horizontalAdvance(amount_) + 2 * kGlowRoom, metrics.height() + 2 * kGlowRoom};
}

QSize GlowAmount::minimumSizeHint() const {
  return sizeHint();
}

void GlowAmount::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int align = int(alignment_);
  paintGlowText(painter, QRectF(rect()).adjusted(kGlowRoom, kGlowRoom, -kGlowRoom, -kGlowRoom),
                align, amount_, glowText(colour_, size_));
}

const QString& BillTotalsPanel::total() const {
  static const QString kNone;
  return total_ ? total_->amount() : kNone;
}

BillTotalsPanel::BillTotalsPanel(QWidget* parent)
    : HudPanel(parent, 0.3), rows_(new QVBoxLayout), footer_(new QVBoxLayout) {
  setObjectName(QStringLiteral("totalsPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().smallGap);
  rows_->setSpacing(metrics().smallGap);
  layout->addLayout(rows_);
  layout->addLayout(footer_);
}

void BillTotalsPanel::setTotals(const BillTotals& totals, const Currency& currency) {
  clear(rows_);
  auto row = [this](const QString& label, const QString& value, const char* name) {
    auto* line = new QHBoxLayout;
    QLabel* caption = styledLabel(label, TextStyle::Muted, this);
    QLabel* amount = styledLabel(value, TextStyle::Body, this);
    amount->setObjectName(QString::fromLatin1(name));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(caption, 1);
    line->addWidget(amount);
    rows_->addLayout(line);
    return amount;
  };
  auto amount = [&currency](std::int64_t minor) { return qs(money(minor, currency)); };
  row(tq("Taxable value"), amount(totals.taxable), "taxableAmount");
  // The tax heads read the same in every language.
  if (totals.cgst > 0) row(QStringLiteral("CGST"), amount(totals.cgst), "cgstAmount");
  if (totals.sgst > 0) row(QStringLiteral("SGST"), amount(totals.sgst), "sgstAmount");
  if (totals.igst > 0) row(QStringLiteral("IGST"), amount(totals.igst), "igstAmount");
  if (totals.roundOff != 0) {
    // With its sign either way: +₹0.40, −₹0.49.
    const QString sign = totals.roundOff > 0 ? QStringLiteral("+") : QString();
    row(tq("Round off"), sign + qs(money(totals.roundOff, currency, {.signedAmount = true})),
        "roundOffAmount");
  }
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  rule->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(color(ColorRole::Outline).name()));
  rows_->addWidget(rule);
  auto* line = new QHBoxLayout;
  line->addWidget(styledLabel(tq("Total"), TextStyle::Heading, this), 1);
  total_ = new GlowAmount(kTotalSize, this);
  total_->setObjectName(QStringLiteral("totalAmount"));
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total_->setAmount(amount(totals.total), color(ColorRole::Accent));
  line->addWidget(total_);
  rows_->addLayout(line);
}

}  // namespace vk::ui
