// What a linked ZURO business reports about a party, on its page: a panel that opens and closes,
// titled "From your ZURO business" with the shop's dues, listing its first 60 bills and payments.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

#include "core/base/dates.h"
#include "core/base/value.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/list_view.h"

class QLabel;

namespace vk {
struct Currency;
}

namespace vk::ui {

class ListView;
class RowButton;

// The items of the summary, at most the first 60.
class BusinessItemsModel : public QAbstractListModel {
 public:
  enum Role {
    SubtitleRole = Qt::UserRole + 1,  // the day, and for a bill what is due on it
    AmountRole,                       // money
    ChargeRole,                       // bool: a bill or khata sale (red), else a payment (green)
  };
  static constexpr int kMaxItems = 60;

  explicit BusinessItemsModel(QObject* parent = nullptr);
  void setItems(const Array& items, const Currency& currency, Date today);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString title, subtitle, amount;
    bool charge = false;
  };
  std::vector<Row> rows_;
};

class BusinessItemDelegate : public RowDelegate {
 public:
  explicit BusinessItemDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

class BusinessView : public HudPanel {
 public:
  explicit BusinessView(QWidget* parent = nullptr);
  // The summary of the party ("due_shop", "due_all", "items").
  void setSummary(const Object& summary, const Currency& currency, Date today);
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  RowButton* toggle() const { return toggle_; }
  ListView* items() const { return list_; }

 private:
  RowButton* toggle_;
  QLabel* subtitle_;
  QLabel* chevron_;
  ListView* list_;
  QLabel* none_;
  BusinessItemsModel* model_;
  bool open_ = false;
};

}  // namespace vk::ui
