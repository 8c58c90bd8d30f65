// The bill editor page: a sale invoice, purchase bill or credit note made or changed, with its
// totals live as the user types. The page shows a BillDraft and hands what the user does to it;
// saving checks the draft, saves it through the store and puts the bill's page in its place.
//
// Keyboard: Ctrl+I adds an item, Ctrl+S saves, Esc leaves (asking first when something changed);
// a USB scanner types into the barcode field and ends with Enter.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "core/base/value.h"
#include "ui/screens/bill_draft.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace vk::ui {

class BillLinesModel;
class BillTotalsPanel;
class ChipGroup;
class ListView;
class NameAvatar;
class PageHeader;
class RowButton;
class Services;
class ToggleSwitch;

class BillEditorPage : public QWidget {
 public:
  BillEditorPage(Services& services, const BillEditorRequest& request, QWidget* parent = nullptr);

  const BillDraft& draft() const { return draft_; }
  bool editing() const { return editUid_.has_value(); }
  // The draft differs from what the page opened with.
  bool hasChanges() const;
  // Puts the focus where work starts: the party for a new bill, the items when editing.
  void focusStart();

  // What the controls do.
  void save();
  void leave();
  void openPartyPicker();
  // Opens the line sheet for line `index`, or for a new line.
  void openLineSheet(std::optional<int> index = std::nullopt);
  void scanBarcode(const QString& code);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildContent();
  QWidget* buildTypeSwitch(QWidget* parent);
  QWidget* buildPartyCard(QWidget* parent);
  QWidget* buildNumberAndDate(QWidget* parent);
  QWidget* buildItems(QWidget* parent);
  QWidget* buildTax(QWidget* parent);
  QWidget* buildPayment(QWidget* parent);
  QWidget* buildBottomBar();
  void bindShortcuts();

  void switchType(const std::string& type);
  void chooseDate();
  void chooseDueDate();
  void fillPaidInFull();
  // Shows the draft again after it changed.
  void refresh();
  void refreshParty();
  void refreshTax();
  void refreshTotals();

  Services& services_;
  std::optional<std::string> editUid_;
  BillDraft draft_;
  Object initial_;
  std::optional<std::string> error_;

  PageHeader* header_ = nullptr;
  ChipGroup* typeSwitch_ = nullptr;
  RowButton* partyCard_ = nullptr;
  NameAvatar* partyAvatar_ = nullptr;
  QLabel* partyIcon_ = nullptr;
  QLabel* partyName_ = nullptr;
  QLabel* partyRole_ = nullptr;
  QLineEdit* number_ = nullptr;
  QPushButton* date_ = nullptr;
  QWidget* refBox_ = nullptr;
  QLineEdit* ref_ = nullptr;
  QPushButton* addItem_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QStackedWidget* lines_ = nullptr;
  QLabel* noLines_ = nullptr;
  BillLinesModel* linesModel_ = nullptr;
  ListView* linesView_ = nullptr;
  QWidget* tax_ = nullptr;
  ToggleSwitch* igst_ = nullptr;
  QLabel* igstNote_ = nullptr;
  QComboBox* state_ = nullptr;
  BillTotalsPanel* totals_ = nullptr;
  QLabel* paidCaption_ = nullptr;
  QLineEdit* paid_ = nullptr;
  QLabel* cashNote_ = nullptr;
  ChipGroup* mode_ = nullptr;
  QPushButton* due_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace vk::ui
