// The main window once a book exists: the title bar (the book button that opens the book
// switcher, the backup status, the language menu) and the tabs Khata, Bills, Cashbook, Reports
// and More, as far as the current book allows them. The tabs sit in a rail on the left from
// 900 px of width on, in a bar at the bottom below that. Redraws whenever the store or the
// backup state notifies.
//
// A tab's page is made by its factory in tabsFor(); a tab whose screen is not built yet shows a
// placeholder. To put a screen in, replace its placeholder there with the screen's constructor.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "ui/theme/icons.h"

class QBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace vk::ui {

class ElidedLabel;
class NavBar;
class RowButton;
class Services;
class SyncButton;

class HomeShell : public QWidget {
 public:
  HomeShell(Services& services, int tabIndex = 0, QWidget* parent = nullptr);

  int tabIndex() const { return tabIndex_; }
  // The keys of the tabs shown, in order: "khata", "bills", "cashbook", "reports", "more".
  QStringList tabKeys() const;
  void selectTab(int index);
  QWidget* currentPage() const;
  bool railShown() const;

  void openBookSwitcher();
  // Where the backup button leads: a sync when signed in, else how to sign in.
  void openBackup();
  // Where "Add a book" leads: the business profile for a new book.
  void openNewBook();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Tab {
    QString key;
    QString label;  // translated
    Icon icon;
    std::function<QWidget*()> make;
  };
  // The tabs the current book allows, in their order.
  std::vector<Tab> tabsFor() const;

  QWidget* buildAppBar();
  RowButton* buildBookButton(QWidget* parent);
  QToolButton* buildLanguageButton(QWidget* parent);
  void bindTabShortcuts();
  void refresh();
  void refreshBookButton();
  void refreshTabs();
  void placeNavigation();
  // Lifts the frame's notice above the bottom bar while the shell shows with one.
  void liftNotices(bool shown);
  void showTab();

  Services& services_;
  int tabIndex_;
  std::vector<Tab> tabs_;
  std::map<QString, QWidget*> pages_;  // made on first visit, kept while the tab is there
  RowButton* bookButton_ = nullptr;
  QLabel* bookIcon_ = nullptr;
  ElidedLabel* bookName_ = nullptr;
  QLabel* roleChip_ = nullptr;
  SyncButton* syncButton_ = nullptr;
  QToolButton* languageButton_ = nullptr;
  NavBar* nav_ = nullptr;
  QBoxLayout* row_ = nullptr;     // rail | pages
  QBoxLayout* column_ = nullptr;  // title bar / row / bottom bar
  QStackedWidget* stack_ = nullptr;
};

}  // namespace vk::ui
