// The page of one bill as the customer would read it: party, dates, total and what is paid, the
// lines, the totals with the amount in words, notes, and every action on it (share the PDF,
// print a receipt or A4, WhatsApp, sales return; edit and delete in the title bar, as the role
// allows). It follows the store: a bill deleted elsewhere shows "This entry was deleted.".
#pragma once

#include <QWidget>
#include <string>

#include "ui/theme/icons.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vk {
struct Rec;
}

namespace vk::ui {

class BillDocuments;
class BillLinesModel;
class BillTotalsPanel;
class GlowAmount;
class HudPanel;
class ListView;
class PageHeader;
class Services;

class BillViewPage : public QWidget {
 public:
  BillViewPage(Services& services, std::string billUid, QWidget* parent = nullptr);

  const std::string& billUid() const { return uid_; }
  // Where the GST desk's e-documents card goes, below the actions.
  QVBoxLayout* eDocumentsSlot() const { return eDocuments_; }

  // What the buttons do.
  void edit();
  void remove();
  void sharePdf();
  void printReceipt();
  void printA4();
  void sendWhatsApp();
  void salesReturn();

 private:
  QWidget* buildContent();
  QWidget* buildHeaderPanel(QWidget* parent);
  QWidget* buildActions(QWidget* parent);
  QPushButton* actionButton(const QString& text, const char* objectName, Icon icon,
                            QWidget* parent);
  const Rec* bill() const;
  void refresh();
  void showProgress(const QString& doing);

  Services& services_;
  std::string uid_;
  PageHeader* header_;
  QToolButton* editButton_;
  QToolButton* deleteButton_;
  QStackedWidget* states_;
  QLabel* deleted_;
  QScrollArea* scroll_ = nullptr;

  HudPanel* headerPanel_ = nullptr;
  QLabel* partyName_ = nullptr;
  QLabel* dates_ = nullptr;
  GlowAmount* total_ = nullptr;
  QLabel* payment_ = nullptr;
  BillLinesModel* lines_ = nullptr;
  ListView* linesView_ = nullptr;
  BillTotalsPanel* totals_ = nullptr;
  QLabel* words_ = nullptr;
  QLabel* notes_ = nullptr;
  QLabel* addedBy_ = nullptr;
  QPushButton* share_ = nullptr;
  QPushButton* receipt_ = nullptr;
  QPushButton* a4_ = nullptr;
  QPushButton* whatsapp_ = nullptr;
  QPushButton* salesReturn_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QVBoxLayout* eDocuments_ = nullptr;
  BillDocuments* documents_;
};

}  // namespace vk::ui
