// A party's balance as two right-aligned lines: the amount without sign (or "—" when settled)
// and below it "You'll get", "You'll give" or "Settled", both in the colour that says which.
// The painter serves list delegates; the widget shows one balance on a page.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/theme/theme.h"

class QPainter;

namespace vk {
struct Currency;
}

namespace vk::ui {

struct BalanceLook {
  QString amount;   // "₹1,250.00" or "—"
  QString caption;  // translated
  ColorRole role;
};
BalanceLook balanceLook(std::int64_t amountMinor, const Currency& currency);

// The two lines into the rectangle, centred vertically; the height they need.
void paintBalance(QPainter& painter, const QRectF& rect, const BalanceLook& look,
                  Qt::Alignment horizontal = Qt::AlignRight);
int balanceHeight();

class BalanceLabel : public QWidget {
 public:
  BalanceLabel(std::int64_t amountMinor, const Currency& currency, QWidget* parent = nullptr);
  void setBalance(std::int64_t amountMinor, const Currency& currency);
  const BalanceLook& look() const { return look_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BalanceLook look_;
};

}  // namespace vk::ui
