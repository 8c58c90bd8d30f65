// The parties of the current book as the parties list shows them: each party's figures read once
// per change of the store (balance, overdue days, latest entry, credit limit, ZURO link), then
// searched, filtered and sorted without going back to the store. The rows are painted by
// PartyRowDelegate: avatar, name with its badges, the kind and latest entry, the balance.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/base/dates.h"
#include "ui/widgets/list_view.h"

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

enum class PartyFilter { All, Customer, Supplier, Due, Overdue };
enum class PartySort { Recent, Amount, Overdue, Name };

// What the list needs of one party.
struct PartyFigures {
  const Rec* rec = nullptr;
  QString name;
  QString lowerName;  // what the search looks in
  QString phone;
  bool supplier = false;
  bool customer = false;  // "customer", or no type at all
  std::int64_t balance = 0;
  std::int64_t overdueDays = 0;
  std::optional<Date> lastDate;
  bool overLimit = false;
  bool linked = false;  // a linked ZURO business reports on the party
};

struct PartyQuery {
  QString search;  // trimmed
  PartyFilter filter = PartyFilter::All;
  PartySort sort = PartySort::Recent;
};

// The positions in `all` of the parties that pass the filter and the search, in the sort's
// order. The name matches in lower case, the phone as typed.
std::vector<int> selectParties(const std::vector<PartyFigures>& all, const PartyQuery& query);

class PartiesModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    SubtitleRole,        // "Supplier · 5 Mar 2024" or "No entries yet"
    OverdueRole,         // "Overdue 12 days", or empty
    OverLimitRole,       // bool
    LinkedRole,          // bool
    BalanceRole,         // qint64, minor units
    BalanceAmountRole,   // "₹1,250.00" or "—"
    BalanceCaptionRole,  // "You'll get", "You'll give" or "Settled"
    BalanceToneRole,     // int: the ColorRole of the balance
  };

  // Empty until the first reload().
  explicit PartiesModel(Ledger& ledger, QObject* parent = nullptr);

  // Reads every party of the current book again (the store changed).
  void reload();
  void setQuery(const PartyQuery& query);
  const PartyQuery& query() const { return query_; }

  // Parties of the current book before the filter and the search.
  int partyCount() const { return int(all_.size()); }
  QModelIndex indexOf(const QString& uid) const;
  const PartyFigures& figuresAt(int row) const {
    return all_.at(std::size_t(shown_.at(std::size_t(row))));
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  // The texts of a party kept while its record does not change.
  struct Names {
    std::int64_t ts = 0;
    std::uint64_t generation = 0;  // the last reload that saw the party
    QString name, lowerName, phone;
  };
  Ledger& ledger_;
  PartyQuery query_;
  std::vector<PartyFigures> all_;
  std::vector<int> shown_;
  std::unordered_map<const Rec*, Names> names_;
  std::uint64_t generation_ = 0;
};

// Paints a party row of PartiesModel, or of any model with its UidRole and SubtitleRole: the
// balance and the badges show where the model gives them.
class PartyRowDelegate : public RowDelegate {
 public:
  explicit PartyRowDelegate(QObject* parent = nullptr);
  PartyRowDelegate(int rowHeight, QObject* parent);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

}  // namespace vk::ui
