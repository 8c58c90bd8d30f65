// The stock list (the stock tab of the bills area): the value of the stock and the number of
// items, a search field that also takes a barcode scanner's codes, the "Low stock" filter, one
// card per item and, for those who may write, the floating "Add item" button. Made by
// createStockScreen (stock_screen.h); the class is here for the tests and the benchmark.
//
// Keyboard: Ctrl+F searches, Down goes from the search field into the list and Up from its first
// row back, Enter opens the item under the ring (in the search field: the barcode), Ctrl+N adds.
#pragma once

#include <QWidget>
#include <string>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vk::ui {

class EmptyState;
class GroupChip;
class ListView;
class Services;
class StatCard;
class StockListModel;

class StockScreen : public QWidget {
 public:
  explicit StockScreen(Services& services, QWidget* parent = nullptr);

  StockListModel* model() const { return model_; }
  ListView* list() const { return list_; }
  QLineEdit* searchField() const { return search_; }

  // Enter in the search field: the item with this barcode opens; an unknown code that looks like
  // a barcode and names no item offers to add an item with it; anything else stays a search.
  void openBarcode(const QString& typed);
  void openItem(const QString& uid);
  // The item form for a new item, the barcode filled in when given.
  void addItem(const std::string& barcode = {});

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildHeader(QWidget* parent);
  void buildAddButton();
  // Reads the store again; while the screen is hidden, only notes that it has to.
  void refresh();
  void applyFilter();
  void showListOrEmpty();
  void placeAddButton();

  Services& services_;
  StockListModel* model_;
  StatCard* summary_ = nullptr;
  QLineEdit* search_ = nullptr;
  GroupChip* lowChip_ = nullptr;
  QWidget* column_ = nullptr;
  QStackedWidget* body_ = nullptr;
  ListView* list_ = nullptr;
  EmptyState* empty_ = nullptr;
  QPushButton* addButton_ = nullptr;
};

}  // namespace vk::ui
