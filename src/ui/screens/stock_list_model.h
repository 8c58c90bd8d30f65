// The stock list's rows: every item of the current book in the store's item order, with the
// figures a row shows worked out once per reload (stock on hand, low stock, the price line), and
// the search and low-stock filter applied on top. A delegate paints each row as a card.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "ui/widgets/list_view.h"

namespace vk {
class Ledger;
}

namespace vk::ui {

class StockListModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    DetailsRole,  // "Sale price ₹120.00 · GST 18% · HSN 1006 · ▮ 8901234567890"
    OnHandRole,   // "12 pcs"
    LowRole,      // bool
  };

  // Empty until the first reload(), so a screen that is not shown yet reads nothing.
  explicit StockListModel(Ledger& ledger, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Reads the items and their figures again from the store; the filter stays.
  void reload();
  // Shows the items whose name (in lower case) contains the query in lower case or whose barcode
  // contains it as typed, and with `lowOnly` only the low ones. The query comes trimmed.
  void setFilter(const QString& query, bool lowOnly);
  // Items of the book, shown or not.
  int itemCount() const { return int(all_.size()); }
  // Whether any item's name in lower case contains the text in lower case.
  bool anyNameContains(const QString& text) const;
  // The shown row of an item; -1 when it is not shown.
  int rowOf(const QString& uid) const;

 private:
  struct Row {
    QString uid;
    QString name;
    QString lowerName;
    QString barcode;
    QString details;
    QString onHand;
    bool low = false;
  };
  bool shows(const Row& row) const;
  void applyFilter();

  Ledger& ledger_;
  std::vector<Row> all_;
  std::vector<int> shown_;  // indexes into all_
  QString query_;
  QString lowerQuery_;
  bool lowOnly_ = false;
};

// An item as a card: its icon (red when low, else green), the name over the price line, and at
// the right the stock on hand in bold with "Low stock" below it when low.
class StockRowDelegate : public RowDelegate {
 public:
  explicit StockRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
