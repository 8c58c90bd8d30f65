// The bills of the current book as the bills list shows them, newest first: a type filter and a
// search over the number and the party's name. A khata of tens of thousands of bills opens at
// once: a row's texts are worked out the first time the row is shown, and what the search looks
// at is gathered at the first search after the store changed.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
// Over the bills of the listing (the current book's, newest first) dated in today's calendar month.
MonthSums monthSums(const Ledger& ledger, const std::vector<const Rec*>& listing);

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
  // Takes the current book's listing (all types, newest first) after the store changed.
  void reload(const std::vector<const Rec*>& listing);
  // Shows nothing until the next reload (the store changed while the list was hidden).
  void clear();
  // The row of the bill, -1 when it is not shown.
  int rowOf(const std::string& uid) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  // What the search looks at in one bill: its number lower-cased in numbers_, and its party.
  struct SearchKey {
    std::uint32_t numberAt;
    std::uint32_t numberSize;
    int party;  // index into partyNames_, -1 without party
  };
  struct Face {
    QString title;
    QString subtitle;
    QString amount;
  };
  void takeListing();
  void gatherSearchKeys();
  void filter();
  const Face& faceOf(int row) const;

  Ledger& ledger_;
  QString type_ = QStringLiteral("all");
  std::string query_;                    // lower-cased
  std::vector<const Rec*> listing_;      // the book's bills, all types
  std::vector<const Rec*> candidates_;   // of the type
  std::vector<SearchKey> keys_;          // one per candidate, once gathered
  std::string numbers_;                  // their numbers side by side, for a fast scan
  std::vector<std::string> partyNames_;  // lower-cased
  std::vector<const Rec*> shown_;
  mutable std::vector<std::optional<Face>> faces_;
};

class BillRowDelegate : public RowDelegate {
 public:
  explicit BillRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
