// "Who owes most" on the reports: the parties that owe the book the most, as a list model with
// its row delegate (avatar, name, the red overdue line, the balance in bold green).
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/khata/period_figures.h"
#include "ui/widgets/list_view.h"

namespace vk {
struct Currency;
}

namespace vk::ui {

class DebtorsModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    BalanceRole,  // the balance in money form
    OverdueRole,  // "Overdue 12 days", or empty when not late
  };

  explicit DebtorsModel(QObject* parent = nullptr);
  void setDebtors(const std::vector<Debtor>& debtors, const Currency& currency);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString uid, name, balance, overdue;
  };
  std::vector<Row> rows_;
};

class DebtorDelegate : public RowDelegate {
 public:
  explicit DebtorDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
