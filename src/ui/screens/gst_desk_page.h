// The GST desk: the month's GSTR-1 with its counts, problems and warnings, the bills still
// waiting for an e-invoice or an e-way bill with what to fix on each, the portal files and the
// import of the portals' results. The month is worked out off the event loop (a busy ring shows
// meanwhile) and again whenever the store changes.
#pragma once

#include <QWidget>
#include <optional>

#include "ui/screens/gst_month.h"
#include "ui/theme/icons.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vk::ui {

class FlowLayout;
class GstBillsModel;
class ListView;
class Services;
class SwitchTile;

class GstDeskPage : public QWidget {
 public:
  explicit GstDeskPage(Services& services, QWidget* parent = nullptr);

  GstMonthKey month() const { return month_; }
  void showMonth(GstMonthKey month);
  // The month on screen, none until its first run ended.
  const std::optional<GstMonth>& shown() const { return shown_; }
  bool busy() const { return running_; }

  void downloadGstr1();
  void downloadEinvoices();
  void downloadEwayBills();
  void importResults();
  // What the import does with a chosen file's text.
  void importText(const std::string& text);

 private:
  struct WaitingSection {
    QLabel* summary = nullptr;
    GstBillsModel* model = nullptr;
    ListView* list = nullptr;
    QPushButton* download = nullptr;
    QLabel* warnings = nullptr;
  };

  QWidget* buildContent();
  QWidget* buildMonthRow(QWidget* parent);
  QWidget* buildProfileCard(QWidget* parent);
  QWidget* buildGstr1(QWidget* parent);
  QWidget* buildWaiting(WaitingSection& section, const QString& title, Icon icon, const char* name,
                        QWidget* parent);
  QWidget* buildImport(QWidget* parent);
  QWidget* buildGspCard(QWidget* parent);

  // Works the month out again; a run already under way is followed by a fresh one.
  void recompute();
  void present(GstMonth month);
  void presentGstr1(const GstMonth& month);
  void presentWaiting(WaitingSection& section, const WaitingDocuments& documents,
                      const QString& waitingText, const QString& noneText);
  void showProblems(bool open);

  Services& services_;
  GstMonthKey month_;
  bool leaveOutIrn_ = true;
  std::optional<GstMonth> shown_;
  bool running_ = false;
  bool rerun_ = false;

  QLabel* monthLabel_ = nullptr;
  QWidget* progress_ = nullptr;
  QWidget* profileCard_ = nullptr;
  FlowLayout* chips_ = nullptr;
  SwitchTile* leaveOutIrnSwitch_ = nullptr;
  QWidget* ready_ = nullptr;
  QToolButton* problemsToggle_ = nullptr;
  QLabel* problems_ = nullptr;
  QLabel* gstr1Warnings_ = nullptr;
  QPushButton* gstr1Download_ = nullptr;
  WaitingSection einvoices_;
  WaitingSection ewayBills_;
  QPushButton* import_ = nullptr;
};

}  // namespace vk::ui
