// The book's totals on a dark green panel: "You'll get" in green and "You'll give" in red, side
// by side, each amount shrunk to fit its half, and a line of text below them.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace vk {
struct Currency;
}

namespace vk::ui {

class TotalsBar : public QWidget {
 public:
  TotalsBar(std::int64_t getMinor, std::int64_t giveMinor, const Currency& currency,
            const QString& line, QWidget* parent = nullptr);
  void setTotals(std::int64_t getMinor, std::int64_t giveMinor, const Currency& currency,
                 const QString& line);
  const QString& getText() const { return get_; }
  const QString& giveText() const { return give_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintHalf(QPainter& painter, const QRectF& half, const QString& label, const QString& amount,
                 const QColor& colour) const;

  QString get_;
  QString give_;
  QString line_;
};

}  // namespace vk::ui
