// A bill's totals as the bill page and the editor show them: "Taxable value", CGST, SGST and
// IGST (each only when above 0), "Round off" with its sign (only when not 0), a rule and the
// "Total" in large type.
#pragma once

#include "core/billing/bill_calc.h"
#include "core/money/currency.h"
#include "ui/widgets/hud_panel.h"

class QVBoxLayout;

namespace vk::ui {

class BillTotalsPanel : public HudPanel {
 public:
  explicit BillTotalsPanel(QWidget* parent = nullptr);
  void setTotals(const BillTotals& totals, const Currency& currency);
  // Room below the figures (the bill page puts the amount in words there).
  QVBoxLayout* footer() const { return footer_; }

 private:
  QVBoxLayout* rows_;
  QVBoxLayout* footer_;
};

}  // namespace vk::ui
