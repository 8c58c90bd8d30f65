// Lists are item models shown by views with delegates, never a widget per row. ListView is the
// themed view (no frame, hover, a visible focus ring on the current row, Enter/Space or a click
// chooses a row); RowDelegate paints a row's background and hands the content area to the
// subclass, which paints the row with the painters of the shared components:
//
//   class PartyRowDelegate : public RowDelegate {
//     void paintRow(QPainter& p, const Row& row, const QModelIndex& index) const override {
//       paintNameAvatar(p, avatarRect(row), name);       // ui/widgets/name_avatar.h
//       paintRowTexts(p, textRect, name, subtitle);
//       paintBalance(p, balanceRect, look);             // ui/widgets/balance_label.h
//     }
//   };
#pragma once

#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

namespace vk::ui {

class ListView : public QListView {
 public:
  explicit ListView(QWidget* parent = nullptr);
  // Runs on a click on a row, or Enter or Space on the current row.
  void setOnChoose(std::function<void(const QModelIndex&)> choose);
  // Holds the height to `rows` rows at most (for lists in sheets and cards).
  void fitRows(int maxRows);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  std::function<void(const QModelIndex&)> choose_;
};

class RowDelegate : public QStyledItemDelegate {
 public:
  explicit RowDelegate(int rowHeight, QObject* parent = nullptr);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const final;

 protected:
  struct Row {
    QRectF content;  // the row inside its padding
    bool hovered = false;
    bool selected = false;
    bool focused = false;  // the current row of a focused list
  };
  virtual void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const = 0;

 private:
  int rowHeight_;
};

// A title over a muted line, both cut with an ellipsis, centred vertically in the rectangle.
void paintRowTexts(QPainter& painter, const QRectF& rect, const QString& title,
                   const QString& subtitle);

}  // namespace vk::ui
