// The bills of the current book as the bills list shows them, newest first: a type filter and a
// search over the number and the party's name. A row's texts are worked out the first time the
// row is shown, so that a khata of tens of thousands of bills opens at once; the search runs
// over texts lower-cased once per reload.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/store/rec.h"
#include "ui/widgets/list_view.h"

namespace vk {
class Ledger;
}

namespace vk::ui {

// The month's sums of bill totals that the cards above the list show, in minor units.
struct MonthSums {
  std::int64_t sales = 0;
  std::int64_t purchases = 0;
  std::int64_t returns = 0;  // every type other than sale and purchase
};
// Over the current book's bills dated in the calendar month of today.
MonthSums monthSums(Ledger& ledger);

class BillsModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    SubtitleRole,  // "Today · Part paid"
    AmountRole,    // "₹1,180.00"
    AccentRole,    // the ColorRole of the type, as int
    IconRole,      // the Icon of the type, as int
  };

  explicit BillsModel(Ledger& ledger, QObject* parent = nullptr);

  // "all", "sale", "purchase" or "credit_note".
  void setType(const QString& type);
  const QString& type() const { return type_; }
  // Trimmed; a bill shows when its number or its party's name contains it, in any letter case.
  void setQuery(const QString& query);
  // Reads the store again.
  void reload();
  // The row of the bill, -1 when it is not shown.
  int rowOf(const std::string& uid) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Candidate {
    const Rec* bill;
    std::string number;  // lower-cased
    int party;           // index into partyNames_, -1 without party
  };
  struct Face {
    QString title;
    QString subtitle;
    QString amount;
  };
  void filter();
  const Face& faceOf(int row) const;

  Ledger& ledger_;
  QString type_ = QStringLiteral("all");
  std::string query_;
  std::vector<Candidate> candidates_;
  std::vector<std::string> partyNames_;  // lower-cased
  std::vector<const Candidate*> shown_;
  mutable std::vector<std::optional<Face>> faces_;
};

class BillRowDelegate : public RowDelegate {
 public:
  explicit BillRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
