// The line sheet of the bill editor: one bill line made or changed. The item field searches the
// book's stock as the user types (up to three suggestions; a barcode with Enter), "Save as a new
// stock item" adds what is not there yet, and quantity, rate, discount, GST and HSN follow, with
// the line's value worked out live. "Done" hands the line back; "Remove" takes it off the bill;
// closing the sheet otherwise changes nothing.
//
// From the keyboard: type in the item field, Up/Down to pick a suggestion, Enter to take it (the
// focus moves on to the quantity), Tab through quantity and rate, Enter for "Done".
#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/value.h"
#include "core/store/rec.h"
#include "ui/frame/overlay.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vk {
class Ledger;
}

namespace vk::ui {

class GstRateBox;
class ListView;
class Services;

// Up to three items of the current book whose name contains the query in any letter case, or
// whose barcode is the query, in name order.
class ItemSuggestionsModel : public QAbstractListModel {
 public:
  enum Role { UidRole = Qt::UserRole + 1, SubtitleRole };
  static constexpr int kMost = 3;

  explicit ItemSuggestionsModel(Ledger& ledger, QObject* parent = nullptr);
  void setQuery(const QString& query);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString uid;
    QString name;
    QString subtitle;  // "₹50.00 · 12 pcs"
  };
  Ledger& ledger_;
  std::vector<Row> rows_;
};

class LineSheet : public BottomSheet {
 public:
  using Done = std::function<void(Object line)>;
  using Removed = std::function<void()>;

  // `line` is the line to change, or null for a new one; `removed` is offered only for a line
  // that exists.
  LineSheet(Services& services, const Object* line, bool purchase, Done done, Removed removed = {});

  // The item's name, price, HSN, GST rate and unit go into the line, and the line links to it.
  void useItem(const Rec& item);
  // "Done": checks the name and quantity, then hands the line back and closes.
  void confirm();

  QLineEdit* itemField() const { return item_; }
  QLineEdit* qtyField() const { return qty_; }
  QLineEdit* rateField() const { return rate_; }
  QLineEdit* discountField() const { return discount_; }
  QLineEdit* hsnField() const { return hsn_; }
  GstRateBox* gstBox() const { return gst_; }
  ListView* suggestions() const { return suggestions_; }
  QPushButton* saveAsItemButton() const { return saveAsItem_; }
  QLabel* liveLine() const { return live_; }
  QLabel* stockNote() const { return stock_; }
  QLabel* errorText() const { return error_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildItemField();
  QWidget* buildNumbers();
  QWidget* buildButtons(bool existing);
  // The line as "Done" would hand it back.
  Object line() const;
  void itemEdited(const QString& text);
  // Enter in the item field: a barcode, else the suggestion in focus, then on to the quantity.
  void itemEntered();
  void moveSuggestion(int step);
  void refreshSuggestions();
  void refreshStockNote();
  void refreshLive();
  void saveAsNewItem();

  Services& services_;
  bool purchase_;
  Done done_;
  Removed removed_;
  std::optional<std::string> linkedItem_;
  std::string unit_;
  QString query_;

  QLineEdit* item_ = nullptr;
  QLabel* stock_ = nullptr;
  ItemSuggestionsModel* suggestionsModel_ = nullptr;
  ListView* suggestions_ = nullptr;
  QPushButton* saveAsItem_ = nullptr;
  QLabel* error_ = nullptr;
  QLineEdit* qty_ = nullptr;
  QLabel* unitLabel_ = nullptr;
  QLineEdit* rate_ = nullptr;
  QLineEdit* discount_ = nullptr;
  GstRateBox* gst_ = nullptr;
  QLineEdit* hsn_ = nullptr;
  QLabel* live_ = nullptr;
};

}  // namespace vk::ui
