// The Cashbook tab: the open book's cash entries (entries without a party) one day at a time.
// A day bar (previous day, the day as a button that opens the date picker, next day up to
// today), the cash in hand at the end of the day with the day's cash in and out, the day's
// entries newest first, and the month's spending by category. Entries are added and edited with
// the entry sheet; an entry a bill wrote opens its bill. Redraws whenever the store changes
// while it is shown, and when it is shown again after a change.
//
// Roles: a viewer sees everything but cannot add, edit or delete; staff add and edit; owners and
// managers also delete (a swipe to the left, the Delete key or the row's menu), with undo.
#pragma once

#include <QWidget>

#include "core/base/dates.h"

class QLabel;
class QListView;
class QPushButton;
class QToolButton;

namespace vk::ui {

class CashEntriesModel;
class EmptyState;
class SectionCard;
class Services;
class SpendingModel;
class StatCard;
class SwipeListView;
class ListView;

class CashbookScreen : public QWidget {
 public:
  explicit CashbookScreen(Services& services, QWidget* parent = nullptr);

  Date day() const { return day_; }
  void showDay(Date day);

 private:
  QWidget* buildDayBar();
  QWidget* buildFigures();
  QWidget* buildEntries();
  QWidget* buildSpending();
  QWidget* buildBottomBar();
  void refresh();
  void open(const QModelIndex& index);
  void remove(const QModelIndex& index);
  void addEntry(const char* type);

  Services& services_;
  Date day_;
  QToolButton* previous_ = nullptr;
  QPushButton* dayButton_ = nullptr;
  QToolButton* next_ = nullptr;
  StatCard* inHand_ = nullptr;
  StatCard* cashIn_ = nullptr;
  StatCard* cashOut_ = nullptr;
  CashEntriesModel* entries_ = nullptr;
  SwipeListView* list_ = nullptr;
  EmptyState* empty_ = nullptr;
  SpendingModel* spending_ = nullptr;
  ListView* spendingList_ = nullptr;
  SectionCard* spendingCard_ = nullptr;
  QWidget* bottomBar_ = nullptr;
};

}  // namespace vk::ui
