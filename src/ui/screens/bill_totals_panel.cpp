/*
 * Shows a bill's totals as a column of caption and amount rows, a rule, and a grand total drawn
 * with a glow. The constructor builds every row once; setTotals only shows or hides rows and sets
 * their text, so the layout is never rebuilt. GlowAmount sizes itself from the glow font and its
 * current text, padded by kGlowRoom on every side, and asks its layout to re-measure each time the
 * amount changes.
 */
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

// Room around the text for its glow.
constexpr int kGlowRoom = 4;

}  // namespace

GlowAmount::GlowAmount(double size, QWidget* parent) : QWidget(parent), size_(size) {
  // A fixed vertical policy keeps the widget at its hinted height.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GlowAmount::setAmount(const QString& amount, const QColor& colour) {
  amount_ = amount;
  colour_ = colour;
  setAccessibleName(amount);
  // updateGeometry comes before update because a longer amount changes the size hint; otherwise
  // the layout would keep the old width and clip the text.
  updateGeometry();
  update();
}

QSize GlowAmount::sizeHint() const {
  const QFontMetrics metrics(glowText(colour_, size_).font);
  // Example: a text advance of 100 and a font height of 30 give 108 by 38.
  return {metrics.horizontalAdvance(amount_) + 2 * kGlowRoom, metrics.height() + 2 * kGlowRoom};
}

QSize GlowAmount::minimumSizeHint() const {
  // The minimum equals the hint so a crowded layout cannot shrink the amount below its full width.
  return sizeHint();
}

void GlowAmount::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const int align = int(alignment_);
  // Text is drawn inside the widget inset by kGlowRoom, leaving the glow room so it is not cut off
  // at the edges.
  paintGlowText(painter, QRectF(rect()).adjusted(kGlowRoom, kGlowRoom, -kGlowRoom, -kGlowRoom),
                align, amount_, glowText(colour_, size_));
}

const QString& BillTotalsPanel::total() const {
  return total_->amount();
}

BillTotalsPanel::BillTotalsPanel(QWidget* parent)
    : HudPanel(parent, 0.3), rows_(new QVBoxLayout), footer_(new QVBoxLayout) {
  setObjectName(QStringLiteral("totalsPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(metrics().smallGap);
  rows_->setSpacing(metrics().smallGap);
  layout->addLayout(rows_);
  layout->addLayout(footer_);

  // The order of these calls is the display order; the rule and the total line are added last so
  // they stay at the bottom.
  taxable_ = addRow(tq("Taxable value"), "taxableAmount");
  // The tax heads read the same in every language.
  cgst_ = addRow(QStringLiteral("CGST"), "cgstAmount");
  sgst_ = addRow(QStringLiteral("SGST"), "sgstAmount");
  igst_ = addRow(QStringLiteral("IGST"), "igstAmount");
  roundOff_ = addRow(tq("Round off"), "roundOffAmount");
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
  line->addWidget(total_);
  rows_->addLayout(line);
}

BillTotalsPanel::Row BillTotalsPanel::addRow(const QString& caption, const char* objectName) {
  // Each row sits in its own widget so caption and amount can be hidden together.
  auto* line = new QWidget(this);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(styledLabel(caption, TextStyle::Muted, line), 1);
  QLabel* amount = styledLabel(QString(), TextStyle::Body, line);
  amount->setObjectName(QString::fromLatin1(objectName));
  amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Amounts can be selected with the mouse to copy them.
  amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(amount);
  rows_->addWidget(line);
  return {line, amount};
}

void BillTotalsPanel::setTotals(const BillTotals& totals, const Currency& currency) {
  auto show = [&currency](const Row& row, std::int64_t minor, bool shown, QString sign = {}) {
    row.line->setVisible(shown);
    if (shown) row.amount->setText(sign + qs(money(minor, currency, {.signedAmount = true})));
  };
  // The taxable value is always shown, even when zero.
  show(taxable_, totals.taxable, true);
  // Tax heads appear only when positive; an intra-state bill with CGST and SGST above zero and
  // IGST of zero shows two heads and hides IGST.
  show(cgst_, totals.cgst, totals.cgst > 0);
  show(sgst_, totals.sgst, totals.sgst > 0);
  show(igst_, totals.igst, totals.igst > 0);
  // With its sign either way: +₹0.40, −₹0.49.
  show(roundOff_, totals.roundOff, totals.roundOff != 0,
       totals.roundOff > 0 ? QStringLiteral("+") : QString());
  // The grand total is formatted without the signed option the rows use.
  total_->setAmount(qs(money(totals.total, currency)), color(ColorRole::Accent));
}

}  // namespace vk::ui
