// The main page once a book exists: a title bar with the book button (opens the book switcher)
// and the language menu, and the current book's card. Redraws whenever the store changes.
#pragma once

#include <QWidget>

#include "core/base/observers.h"

class QLabel;
class QToolButton;

namespace vk {
class Ledger;
}

namespace vk::ui {

class ElidedLabel;
class RowButton;

class HomeShell : public QWidget {
 public:
  explicit HomeShell(Ledger& ledger, QWidget* parent = nullptr);
  ~HomeShell() override;

  void openBookSwitcher();

 private:
  QWidget* buildAppBar();
  QWidget* buildBookButton(QWidget* parent);
  QToolButton* buildLanguageButton(QWidget* parent);
  QWidget* buildBookCard();
  void refresh();

  Ledger& ledger_;
  Observers::Id subscription_ = 0;
  RowButton* bookButton_ = nullptr;
  QLabel* bookIcon_ = nullptr;
  ElidedLabel* bookName_ = nullptr;
  QLabel* roleChip_ = nullptr;
  QLabel* cardTitle_ = nullptr;
  QLabel* cardSummary_ = nullptr;
  QLabel* cardKind_ = nullptr;
  QLabel* cardCurrency_ = nullptr;
  QLabel* cardRole_ = nullptr;
};

}  // namespace vk::ui
