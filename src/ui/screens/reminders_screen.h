// "Collect dues": everyone in the current book who owes money, the most overdue first, with
// WhatsApp and SMS buttons that send each one the payment reminder. Opened from the More screen;
// a row opens the party's page. Redraws whenever the store changes.
#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/screens/party_actions.h"
#include "ui/widgets/list_view.h"

class QLabel;
class QStackedWidget;

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class HudPanel;
class Services;
class TotalsBar;

// Pushes the page over the frame of `from`.
void showRemindersScreen(QWidget* from, Services& services);

// The parties of the current book with a balance above 0, by overdue days and then by balance,
// both largest first.
class DuesModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    SubtitleRole,  // "₹1,250.00 · Overdue 12 days · no phone"
    PhoneRole,
    BalanceRole,  // qint64
  };

  explicit DuesModel(Ledger& ledger, QObject* parent = nullptr);
  void reload();
  std::int64_t total() const { return total_; }
  const Rec* partyAt(int row) const { return rows_.at(std::size_t(row)).party; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    const Rec* party;
    std::int64_t balance;
    std::int64_t overdueDays;
  };
  Ledger& ledger_;
  std::vector<Row> rows_;
  std::int64_t total_ = 0;
};

// Where a row's WhatsApp and SMS buttons are, for the delegate that paints them and the view
// that takes their clicks.
QRectF dueButtonRect(const QRectF& row, Channel channel);

class DueRowDelegate : public RowDelegate {
 public:
  explicit DueRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

// The list of dues: a click on a row's button sends that reminder instead of opening the party;
// W and S send the current row's by WhatsApp and SMS.
class DuesView : public ListView {
 public:
  explicit DuesView(QWidget* parent = nullptr);
  void setOnSend(std::function<void(const QModelIndex&, Channel)> send);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // The button under the point, if any.
  std::optional<Channel> buttonAt(const QPoint& point, QModelIndex* row) const;

  std::function<void(const QModelIndex&, Channel)> send_;
  bool pressedButton_ = false;
};

class RemindersScreen : public QWidget {
 public:
  explicit RemindersScreen(Services& services, QWidget* parent = nullptr);
  DuesModel* model() const { return model_; }
  DuesView* list() const { return list_; }
  TotalsBar* totals() const { return totals_; }
  // Sends the party's reminder: the payment reminder of its balance, by WhatsApp or SMS.
  void send(const QModelIndex& index, Channel channel);

 private:
  void refresh();

  Services& services_;
  DuesModel* model_;
  TotalsBar* totals_;
  QLabel* infoTitle_;
  QLabel* infoText_;
  QStackedWidget* body_;
  DuesView* list_;
  QLabel* nobody_;
};

}  // namespace vk::ui
