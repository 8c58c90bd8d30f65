// The party page: one party's account with its entries, running balance, reminders and rules.
// Opened by the parties list, the reminders list and the bill view.
//
// From top to bottom: the title bar (avatar and name; call, edit and a menu with the statement,
// the balance link and delete), then one scrolling list whose first row holds the header
// (balance, unpaid or overdue credit, credit limit, phone), the four actions (remind, payment
// QR, statement, balance link), the linked ZURO business's summary and the recurring rules, and
// whose other rows are the entries, newest first under their date, each with the balance after
// it. With the right to write, "You gave" (Ctrl+G) and "You got" (Ctrl+R) at the bottom open the
// entry sheet. Redraws whenever the store changes; a party deleted meanwhile shows so.
#pragma once

#include <QList>
#include <QWidget>
#include <map>
#include <string>

class QLabel;
class QPushButton;
class QToolButton;
class QAction;

namespace vk {
struct Rec;
}

namespace vk::ui {

class BusinessView;
class EntriesView;
class NameAvatar;
class PageHeader;
class PartyEntriesModel;
class PartyHeader;
class RuleTile;
class Services;

// Pushes the party's page over the frame of `from`.
void showPartyScreen(QWidget* from, Services& services, const std::string& partyUid);

class PartyScreen : public QWidget {
 public:
  PartyScreen(Services& services, std::string partyUid, QWidget* parent = nullptr);

  const std::string& partyUid() const { return partyUid_; }
  // The party is gone: the page says "This entry was deleted.".
  bool showsDeleted() const { return deleted_; }
  PartyEntriesModel* entries() const { return model_; }
  EntriesView* entryList() const { return list_; }
  // The top of the list: header, actions, business summary, rules.
  QWidget* overview() const { return overview_; }

  // What the controls do.
  void newEntry(const std::string& type);
  void openEntry(const QModelIndex& index);
  void deleteEntry(const QModelIndex& index);
  void remind();
  void showPaymentQr();
  void shareStatement();
  void shareBalanceLink();
  void editDetails();
  void callParty();
  void confirmDelete();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildOverview();
  QWidget* buildActions(QWidget* parent);
  QWidget* buildBottomBar();
  void buildTitleBar();
  void bindShortcuts();
  void refresh();
  void refreshTitleBar(const Rec& party);
  void refreshRules(const Rec& party);
  void refreshEntries();
  void showDeleted();
  void chainTabOrder();
  // The top row's height follows its content.
  void relayoutSoon();
  int overviewHeight(int width) const;
  bool canDeleteEntry(const QModelIndex& index) const;

  Services& services_;
  std::string partyUid_;
  bool deleted_ = false;
  bool relayoutPending_ = false;

  PageHeader* header_ = nullptr;
  NameAvatar* avatar_ = nullptr;
  QToolButton* call_ = nullptr;
  QToolButton* edit_ = nullptr;
  QToolButton* menuButton_ = nullptr;
  QAction* statementMenu_ = nullptr;
  QAction* balanceLinkMenu_ = nullptr;
  QAction* deleteMenu_ = nullptr;

  QWidget* column_ = nullptr;
  PartyEntriesModel* model_ = nullptr;
  EntriesView* list_ = nullptr;
  QWidget* overview_ = nullptr;
  PartyHeader* partyHeader_ = nullptr;
  QList<QWidget*> actions_;
  QToolButton* statementAction_ = nullptr;
  QToolButton* balanceLinkAction_ = nullptr;
  BusinessView* business_ = nullptr;
  QWidget* rulesBox_ = nullptr;
  std::map<std::string, RuleTile*> rules_;
  QLabel* noEntries_ = nullptr;

  QWidget* bottomBar_ = nullptr;
  QPushButton* gave_ = nullptr;
  QPushButton* got_ = nullptr;
  QLabel* deletedText_ = nullptr;
};

}  // namespace vk::ui
