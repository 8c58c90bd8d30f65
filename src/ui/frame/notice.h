// The short notice at the bottom of the window, with an optional action such as "Undo". Every
// message of the program appears here: a saved file, a failure, a deleted entry.
//
//   showNotice(this, tq("App lock is on"));
//   showUndoNotice(this, tq("Entry deleted"), ledger.deleteRecord(uid));   // Ctrl+Z undoes too
#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QShortcut;
class QTimer;

namespace vk::ui {

struct NoticeAction {
  QString label;  // translated, e.g. tq("Undo")
  std::function<void()> run;
  QKeySequence shortcut = {};   // works while the notice shows
  bool untilDismissed = false;  // stays, with a close button, until pressed or replaced
};

class Notice : public QWidget {
 public:
  explicit Notice(QWidget* parent);
  // Replaces what shows and starts the time again.
  void present(const QString& text, NoticeAction action);
  void dismiss();
  QString text() const;
  QPushButton* actionButton() const { return action_; }
  QAbstractButton* closeButton() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void runAction();

  QLabel* text_;
  QPushButton* action_;
  QAbstractButton* close_;
  QShortcut* shortcut_;
  QTimer* timer_;
  std::function<void()> run_;
  bool untilDismissed_ = false;
};

// Shows the notice in the frame of `from`; nothing outside a frame.
void showNotice(QWidget* from, const QString& text, NoticeAction action = {});
// "Undo" as the action, also on Ctrl+Z; with `untilDismissed` the notice stays until the user
// undoes or closes it.
void showUndoNotice(QWidget* from, const QString& text, std::function<void()> undo,
                    bool untilDismissed = false);

}  // namespace vk::ui
