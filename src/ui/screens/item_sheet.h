// An item's sheet (three quarters of the window high): the name, the stock on hand, "Stock in",
// "Stock out" and "Edit" for those who may write, "Delete" for owners and managers, and the
// item's movements, newest first: the stock movements recorded against it and the lines of the
// current book's bills that name it. It follows the store; an item deleted meanwhile leaves the
// sheet empty.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/dates.h"
#include "ui/frame/overlay.h"
#include "ui/widgets/list_view.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vk {
class Ledger;
}

namespace vk::ui {

class Services;

// One row of an item's movements.
struct Movement {
  QString title;     // the movement's note ("Stock adjusted" without one), or the bill number
  std::string date;  // year-month-day text
  double qty = 0;    // signed: into the stock from 0 up
};

// The movements of an item as its sheet lists them, newest first by date text.
std::vector<Movement> itemMovements(Ledger& ledger, std::string_view itemUid);

class MovementsModel : public QAbstractListModel {
 public:
  enum Role {
    QuantityRole = Qt::UserRole + 1,  // double
    QuantityTextRole,                 // "+5", "−2"
    DayRole,                          // "Today", "5 Mar 2024"
  };
  explicit MovementsModel(QObject* parent = nullptr);
  void setMovements(std::vector<Movement> movements, Date today);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<Movement> rows_;
  Date today_;
};

// A movement: an arrow into the stock in green or out of it in red, the title over the day, and
// the signed quantity at the right.
class MovementDelegate : public RowDelegate {
 public:
  explicit MovementDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

class ItemSheet : public BottomSheet {
 public:
  ItemSheet(Services& services, std::string itemUid);
  const std::string& itemUid() const { return uid_; }
  MovementsModel* movements() const { return model_; }

 protected:
  void place(double progress) override;

 private:
  QWidget* buildActions(QWidget* parent);
  void refresh();
  void deleteItem();

  Services& services_;
  std::string uid_;
  QWidget* content_;
  QLabel* name_ = nullptr;
  QLabel* inStock_ = nullptr;
  QPushButton* stockIn_ = nullptr;
  QPushButton* stockOut_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  MovementsModel* model_;
  QStackedWidget* movementsBox_ = nullptr;
  ListView* list_ = nullptr;
  QLabel* none_ = nullptr;
};

ItemSheet* showItemSheet(QWidget* from, Services& services, const std::string& itemUid);

enum class StockDirection { In, Out };
// The "Stock in" / "Stock out" dialog: a quantity above 0 is recorded as a stock movement (its
// negative for stock out) with the reason as its note; anything else records nothing.
void showStockDialog(QWidget* from, Services& services, const std::string& itemUid,
                     StockDirection direction);

}  // namespace vk::ui
