// The Khata tab: the book's totals, the search, the sort menu, the filter chips and the parties
// of the current book, each with its balance and warnings. Enter or a click opens the party's
// page; the floating add button (Ctrl+N) adds a customer, supplier or person through the party
// form and opens the new party's page. Redraws whenever the store changes.
#pragma once

#include <QWidget>
#include <map>

#include "ui/screens/parties_model.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vk::ui {

class ChipGroup;
class EmptyState;
class ListView;
class Services;
class TotalsBar;

class PartiesScreen : public QWidget {
 public:
  explicit PartiesScreen(Services& services, QWidget* parent = nullptr);

  PartiesModel* model() const { return model_; }
  ListView* list() const { return list_; }
  QLineEdit* searchField() const { return search_; }
  TotalsBar* totals() const { return totals_; }
  QPushButton* addButton() const { return add_; }
  // The empty-state panel on show, or null while parties are listed.
  EmptyState* emptyState() const;

  void setFilter(PartyFilter filter);
  void setSort(PartySort sort);
  void openParty(const QString& uid);
  // The party form for a new party of the kind the page suggests.
  void addParty();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildSearchRow(QWidget* parent);
  QWidget* buildChips(QWidget* parent);
  QWidget* buildList(QWidget* parent);
  void buildAddButton();
  // The store changed: figures, totals, chips, the add button and the empty state again.
  void refresh();
  void refreshTotals();
  void refreshChips();
  // Lights the filter's chip.
  void showFilter(PartyFilter filter);
  void refreshAddButton();
  void refreshBody();
  // Runs the search, filter and sort over the figures read last, keeping the current party.
  void applyQuery(PartyQuery query);
  void placeAddButton();
  // The type of a new party and the label of the add button follow the filter and the book.
  std::string newPartyType() const;

  Services& services_;
  PartiesModel* model_ = nullptr;
  TotalsBar* totals_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* sortButton_ = nullptr;
  std::map<PartySort, QAction*> sortActions_;
  ChipGroup* chips_ = nullptr;
  QStackedWidget* body_ = nullptr;
  ListView* list_ = nullptr;
  EmptyState* noMatch_ = nullptr;
  EmptyState* noParties_ = nullptr;
  QWidget* column_ = nullptr;
  QPushButton* add_ = nullptr;
};

}  // namespace vk::ui
