// The GST desk's lists of bills still waiting for an e-invoice or an e-way bill: a green check and
// the total for a bill ready for the file, an amber sign and the first thing to fix otherwise.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/money/currency.h"
#include "ui/screens/gst_month.h"
#include "ui/widgets/list_view.h"

namespace vk::ui {

class GstBillsModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    ReadyRole,     // bool
    SubtitleRole,  // the total when ready, else the first problem
  };

  explicit GstBillsModel(QObject* parent = nullptr);
  void setBills(std::vector<WaitingBill> bills, const Currency& currency);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<WaitingBill> bills_;
  const Currency* currency_;
};

class GstBillDelegate : public RowDelegate {
 public:
  explicit GstBillDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
