// A bill's totals as the bill page and the editor show them: "Taxable value", CGST, SGST and
// IGST (each only when above 0), "Round off" with its sign (only when not 0), a rule and the
// "Total" in large type.
#pragma once

#include "core/billing/bill_calc.h"
#include "core/money/currency.h"
#include "ui/widgets/hud_panel.h"

class QLabel;
class QVBoxLayout;

namespace vk::ui {

// An amount in large glowing type, painted (so a change of colour or text costs a repaint, not
// a new style). Its accessible name is the amount.
class GlowAmount : public QWidget {
 public:
  GlowAmount(double size, QWidget* parent = nullptr);
  void setAmount(const QString& amount, const QColor& colour);
  void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
  const QString& amount() const { return amount_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double size_;
  QString amount_;
  QColor colour_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

class BillTotalsPanel : public HudPanel {
 public:
  explicit BillTotalsPanel(QWidget* parent = nullptr);
  void setTotals(const BillTotals& totals, const Currency& currency);
  // Room below the figures (the bill page puts the amount in words there).
  QVBoxLayout* footer() const { return footer_; }
  const QString& total() const;

 private:
  // One row: the caption and the amount, shown only when it has something to say.
  struct Row {
    QWidget* line;
    QLabel* amount;
  };
  Row addRow(const QString& caption, const char* objectName);

  QVBoxLayout* rows_;
  QVBoxLayout* footer_;
  Row taxable_;
  Row cgst_;
  Row sgst_;
  Row igst_;
  Row roundOff_;
  GlowAmount* total_;
};

}  // namespace vk::ui
