// The book switcher: a sheet from the bottom edge with "Your books", one row per book (its kind
// icon, green for the current book, its name, its kind, currency and, for a shared book, owner
// and role, and a check mark on the current one), and the row "Add a book". Choosing a row makes
// that book current and closes the sheet. The rows are a model shown by a list view.
#pragma once

#include <QAbstractListModel>
#include <functional>
#include <string>
#include <vector>

#include "ui/frame/overlay.h"
#include "ui/widgets/list_view.h"

namespace vk {
class Ledger;
}

namespace vk::ui {

class RowButton;
class Services;

// The books of the store, in its order, with what their rows show.
class BooksModel : public QAbstractListModel {
 public:
  enum Role {
    UidRole = Qt::UserRole + 1,
    SummaryRole,   // "Business · INR · Asha · Staff"
    CurrentRole,   // bool
    PersonalRole,  // bool
  };

  explicit BooksModel(Ledger& ledger, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The row of the current book; -1 when there is none.
  int currentRow() const;

 private:
  struct Row {
    QString uid;
    QString name;
    QString summary;
    bool current;
    bool personal;
  };
  void reload();

  Ledger& ledger_;
  std::vector<Row> rows_;
};

class BookRowDelegate : public RowDelegate {
 public:
  explicit BookRowDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

class BookSwitcher : public BottomSheet {
 public:
  // `onAddBook` runs after the sheet has closed when "Add a book" is chosen.
  BookSwitcher(Services& services, std::function<void()> onAddBook);
  ListView* list() const { return list_; }
  BooksModel* model() const { return model_; }
  RowButton* addBookRow() const { return addBook_; }

 private:
  void choose(const QModelIndex& index);

  Ledger& ledger_;
  BooksModel* model_;
  ListView* list_;
  RowButton* addBook_;
};

}  // namespace vk::ui
