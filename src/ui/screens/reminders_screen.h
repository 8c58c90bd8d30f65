// "Collect dues": everyone in the current book who owes money, the most overdue first, with
// WhatsApp and SMS buttons that send each one the payment reminder and, while signed in, a
// button that sends the party's balance link. Opened from the More screen; a row opens the
// party's page. Redraws whenever the store or the sign-in changes.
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
    BalanceRole,    // qint64
    LinkShownRole,  // bool: the balance-link button is offered (signed in)
  };

  explicit DuesModel(Ledger& ledger, QObject* parent = nullptr);
  void reload();
  // Balance links need a signed-in account; the rows offer them only then.
  void setLinkShown(bool shown);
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
  bool linkShown_ = false;
};

// Where a row's WhatsApp and SMS buttons are, for the delegate that paints them and the view
// that takes their clicks; the balance-link button goes before them, or alone at the end of a
// row without a phone.
QRectF dueButtonRect(const QRectF& row, Channel channel);
QRectF balanceLinkRect(const QRectF& row, bool phone);

class DueRowDelegate : public RowDelegate {
 public:
  explicit DueRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

// The list of dues: a click on a row's button sends that reminder (or balance link) instead of
// opening the party; W and S send the current row's by WhatsApp and SMS, L its balance link.
class DuesView : public ListView {
 public:
  explicit DuesView(QWidget* parent = nullptr);
  void setOnSend(std::function<void(const QModelIndex&, Channel)> send);
  void setOnLink(std::function<void(const QModelIndex&)> link);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // What a row's button does: send by a channel, or send the balance link (no channel).
  struct Button {
    std::optional<Channel> channel;
  };
  // The button under the point, if any.
  std::optional<Button> buttonAt(const QPoint& point, QModelIndex* row) const;
  void press(const QModelIndex& row, const Button& button);

  std::function<void(const QModelIndex&, Channel)> send_;
  std::function<void(const QModelIndex&)> link_;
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
  // Gets the party's balance link and opens the sheet that sends it (one at a time).
  void shareLink(const QModelIndex& index);

 private:
  void refresh();
  void refreshLinkShown();

  Services& services_;
  DuesModel* model_;
  TotalsBar* totals_;
  QLabel* infoTitle_;
  QLabel* infoText_;
  QStackedWidget* body_;
  DuesView* list_;
  QLabel* nobody_;
  bool linkBusy_ = false;
};

}  // namespace vk::ui
