// The list of the user's books that drops from the book button: one row per book, a check mark
// on the current one; choosing a row makes that book current.
#pragma once

#include <QFrame>

namespace vk {
class Ledger;
struct Rec;
}  // namespace vk

namespace vk::ui {

class BookSwitcher : public QFrame {
 public:
  BookSwitcher(Ledger& ledger, QWidget* parent);
  // Shows the list with its top left corner at the global position; it closes itself.
  void popup(const QPoint& globalTopLeft);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* bookRow(const Rec& book, bool current);
  Ledger& ledger_;
};

}  // namespace vk::ui
