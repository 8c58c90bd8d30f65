// A party's account as its page lists it: one row that holds the page's top (header, actions,
// rules: a widget the view places there), then the entries newest first with a date heading
// before each day, each entry with the running balance after it. The rows after the top are
// replaced on every change of the store, so the top's widget stays. EntryRowDelegate paints
// the rows; EntriesView lets an entry be swiped away (or deleted with the Delete key).
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/list_view.h"
#include "ui/widgets/swipe_list_view.h"

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class PartyEntriesModel : public QAbstractListModel {
 public:
  enum class Kind { Top, Heading, Entry };
  enum Role {
    KindRole = Qt::UserRole + 1,  // int: Kind
    UidRole,                      // the entry's uid
    GaveRole,                     // bool: a "gave" entry (red, arrow up and to the right)
    SubtitleRole,                 // "by · mode · due … · Recurring · Balance ₹…"
    AmountRole,                   // the amount as money
    FromBillRole,                 // bool: written by a bill
    BillRole,                     // the bill's uid
    RunningRole,                  // qint64: the balance after the entry
  };

  // Only the top row until the first reload().
  PartyEntriesModel(Ledger& ledger, std::string partyUid, QObject* parent = nullptr);

  // Reads the party's entries again when they changed; the top row stays as it is.
  void reload();
  int entryCount() const { return entries_; }
  QModelIndex indexOfEntry(const QString& uid) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Row {
    Kind kind;
    const Rec* entry;          // the entry, or a heading's first entry of its day
    std::int64_t running = 0;  // an entry row's balance after it
  };
  // The party's entries are the ones listed, none of them changed since, and the currency's
  // decimals are the same.
  bool unchanged(const std::vector<const Rec*>& entries, int decimals) const;
  QString subtitleOf(const Row& row) const;

  Ledger& ledger_;
  std::string partyUid_;
  std::vector<Row> rows_;  // after the top row
  int entries_ = 0;
  bool loaded_ = false;
  int decimals_ = 0;
  std::vector<std::pair<const Rec*, std::int64_t>> shown_;  // each entry listed, with its ts
};

class EntryRowDelegate : public RowDelegate {
 public:
  // `topHeight` gives the height of the top row for the view's width.
  EntryRowDelegate(const SwipeState& swipe, std::function<int(int width)> topHeight,
                   QObject* parent = nullptr);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;

 private:
  void paintHeading(QPainter& painter, const QRectF& box, const QString& text) const;
  void paintEntry(QPainter& painter, const QRectF& box, const QModelIndex& index) const;

  const SwipeState& swipe_;
  std::function<int(int)> topHeight_;
};

// The list of a party's entries: rows of different heights, the top row holding a widget, and
// an entry that may be deleted can be swiped from the end towards the start (EntryRowDelegate
// slides it away over a red background), deleted with the Delete key or from its menu.
class EntriesView : public SwipeListView {
 public:
  explicit EntriesView(QWidget* parent = nullptr);
  // Which rows may be deleted, and what deleting one does.
  void setDeletion(std::function<bool(const QModelIndex&)> canDelete,
                   std::function<void(const QModelIndex&)> remove);
};

}  // namespace vk::ui
