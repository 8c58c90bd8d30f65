// The lines of one bill as a list: the bill page shows them read-only, the editor as cards that
// open the line sheet. Each row: the name, the summary line below it, the amount at the right.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "core/base/value.h"
#include "core/money/currency.h"
#include "ui/widgets/list_view.h"

namespace vk::ui {

class BillLinesModel : public QAbstractListModel {
 public:
  enum class Style { View, Editor };
  enum Role {
    SummaryRole = Qt::UserRole + 1,
    AmountRole,
    LineIndexRole,  // the line's place in the bill's list (entries that are no line are left out)
  };

  explicit BillLinesModel(Style style, QObject* parent = nullptr);
  void setLines(const Array& lines, const Currency& currency);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString name;
    QString summary;
    QString amount;
    int lineIndex;
  };
  Style style_;
  std::vector<Row> rows_;
};

class BillLineDelegate : public RowDelegate {
 public:
  // As cards (the editor, where each line opens its sheet) or as plain rows (the bill's page).
  explicit BillLineDelegate(bool cards, QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;

 private:
  bool cards_;
};

// A list view for the lines that is as tall as its rows (the page scrolls, not the list).
ListView* makeLinesView(BillLinesModel* model, bool cards, const char* objectName, QWidget* parent);
// Keeps the view as tall as its rows after the model changed.
void fitLinesView(ListView* view);

}  // namespace vk::ui
