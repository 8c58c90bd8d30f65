// The Reports tab: the open book's figures for a chosen period. Period chips (today, this week,
// this month, last month, this financial year, or days picked in the date-range picker) and the
// period in words; what the book will get and give now, credit given, collected and the
// cashbook's flows in the period; receivables by age; who owes most (a row opens the party);
// the GST of the period for a book with bills; and the files: the report PDF, the balances and
// entries spreadsheets, the Tally file and the GST register. Every figure comes from the core;
// the tab redraws on the store's changes while shown, and when shown again after one.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "core/khata/report_period.h"

class QLabel;
class QPushButton;

namespace vk::ui {

class ChipGroup;
class DebtorsModel;
class ListView;
class ProgressRow;
class ReportFiles;
class SectionCard;
class Services;
class StatCard;
class EmptyState;

class ReportsScreen : public QWidget {
 public:
  explicit ReportsScreen(Services& services, QWidget* parent = nullptr);

  ReportPeriod period() const { return period_; }
  DateRange range() const;
  void choosePeriod(ReportPeriod period);

 private:
  QWidget* buildPeriodChips();
  QWidget* buildFigures();
  QWidget* buildAgeing();
  QWidget* buildDebtors();
  QWidget* buildGst();
  QWidget* buildFiles();
  void pickDates();
  void refresh();
  void showGst(bool hasBills);

  Services& services_;
  ReportPeriod period_ = ReportPeriod::Month;
  std::optional<DateRange> picked_;

  ChipGroup* chips_ = nullptr;
  QLabel* periodText_ = nullptr;
  StatCard* willGet_ = nullptr;
  StatCard* willGive_ = nullptr;
  StatCard* creditGiven_ = nullptr;
  StatCard* collected_ = nullptr;
  StatCard* cashIn_ = nullptr;
  StatCard* cashOut_ = nullptr;
  std::array<ProgressRow*, 5> ageBars_{};
  std::array<QLabel*, 5> ageAmounts_{};
  DebtorsModel* debtors_ = nullptr;
  ListView* debtorList_ = nullptr;
  EmptyState* nobodyOwes_ = nullptr;
  SectionCard* gstCard_ = nullptr;
  std::array<QLabel*, 4> gstAmounts_{};
  QLabel* netCaption_ = nullptr;
  QLabel* netAmount_ = nullptr;
  QPushButton* gstDesk_ = nullptr;
  QPushButton* gstRegister_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  ReportFiles* files_ = nullptr;
};

}  // namespace vk::ui
