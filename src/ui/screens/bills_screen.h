// The bills area of the home shell: a "Bills" / "Stock" switch over the bill list or the stock
// list. The bill list shows the month's sales, purchases and returns, a search over numbers and
// names, the type filter and the bills, newest first; a bill opens its page. Writers get the
// "New" menu and the floating "New invoice" button.
#pragma once

#include <QWidget>
#include <string>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vk::ui {

class BillsModel;
class ChipGroup;
class EmptyState;
class FloatingButton;
class ListView;
class Services;
class StatCard;

class BillListPage : public QWidget {
 public:
  explicit BillListPage(Services& services, QWidget* parent = nullptr);

  BillsModel* model() const { return model_; }
  ListView* list() const { return list_; }
  QLineEdit* searchField() const { return search_; }
  // Opens the editor for a new bill of the type.
  void openNew(const std::string& type);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildCards();
  QWidget* buildToolbar();
  QWidget* buildFilter();
  // Reads the store again; while hidden only notes that it must.
  void storeChanged();
  void refresh();
  void showListOrEmpty();

  Services& services_;
  BillsModel* model_;
  StatCard* salesCard_ = nullptr;
  StatCard* purchasesCard_ = nullptr;
  StatCard* returnsCard_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* newButton_ = nullptr;
  ChipGroup* filter_ = nullptr;
  QStackedWidget* body_ = nullptr;
  ListView* list_ = nullptr;
  EmptyState* empty_ = nullptr;
  FloatingButton* newInvoice_ = nullptr;
  bool stale_ = false;
};

class BillsScreen : public QWidget {
 public:
  explicit BillsScreen(Services& services, QWidget* parent = nullptr);

  BillListPage* billList() const { return bills_; }
  // The stock list; made the first time the stock tab shows.
  QWidget* stockList() const { return stock_; }
  void showStock(bool stock);
  bool stockShown() const;

 private:
  Services& services_;
  ChipGroup* switch_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  BillListPage* bills_ = nullptr;
  QWidget* stock_ = nullptr;
};

}  // namespace vk::ui
