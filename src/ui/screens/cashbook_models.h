// What the cashbook shows for one day, worked out from the store, and the models and delegates
// of its two lists: the day's cash entries (newest first) and the month's spending by category.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

#include "core/base/dates.h"
#include "ui/widgets/list_view.h"

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

struct CashRow {
  QString uid;
  QString title;     // the note, else the category, else "Cash in" / "Cash out"
  QString subtitle;  // category and payment mode, each when set
  QString amount;    // money with symbol, no sign
  QString type;      // "in", "out", ...
  QString bill;      // the bill that wrote the entry, "" for none
};

struct SpendingRow {
  QString category;  // translated
  std::int64_t sum = 0;
  QString amount;
  double share = 0;  // of the month's spending
};

struct CashDay {
  std::vector<CashRow> entries;  // newest first
  std::int64_t cashIn = 0;
  std::int64_t cashOut = 0;           // every type but "in"
  std::int64_t inHand = 0;            // at the end of the day
  std::vector<SpendingRow> spending;  // the day's month, largest first
  std::int64_t spentThisMonth = 0;
};

// The current book's figures for the day.
CashDay cashDayOf(const Ledger& ledger, Date day);
CashRow cashRowOf(const Ledger& ledger, const Rec& entry);

class CashEntriesModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    SubtitleRole,
    AmountRole,
    IncomingRole,  // bool: an "in" entry
    BillRole,
  };
  explicit CashEntriesModel(QObject* parent = nullptr);
  void setRows(std::vector<CashRow> rows);
  const CashRow& row(int index) const { return rows_.at(std::size_t(index)); }
  // The row of an entry; -1 when it is not shown.
  int rowOf(const QString& uid) const;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<CashRow> rows_;
};

class CashRowDelegate : public RowDelegate {
 public:
  explicit CashRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

class SpendingModel : public QAbstractListModel {
 public:
  enum Role { AmountRole = Qt::UserRole + 1, ShareRole };
  explicit SpendingModel(QObject* parent = nullptr);
  void setRows(std::vector<SpendingRow> rows);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<SpendingRow> rows_;
};

class SpendingDelegate : public RowDelegate {
 public:
  explicit SpendingDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
