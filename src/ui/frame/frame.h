// The window's navigator: the page stack with the pages pushed over the root, the overlays
// (bottom sheets and dialogs) that slide over the pages, and the short notice at the bottom.
// Any widget finds the frame it is shown in with Frame::of(this); a screen never needs a handle
// passed down to push a page, open a sheet or show a notice.
//
//   Frame::of(this)->push(new PartyScreen(services, uid));   // back: Esc, Alt+Left, the arrow
//   sheet->open(this);                                        // ui/frame/overlay.h
//   showUndoNotice(this, tq("Entry deleted"), undo);          // ui/frame/notice.h
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "ui/frame/notice.h"
#include "ui/theme/hud.h"

class QStackedWidget;

namespace vk::ui {

class Overlay;

// It paints the window's background, so pages are transparent and need not paint their own.
class Frame : public HudBackground {
 public:
  explicit Frame(QWidget* root = nullptr, QWidget* parent = nullptr);
  // The frame a widget is shown in (its nearest ancestor frame); null outside one.
  static Frame* of(const QWidget* widget);

  // --- Pages: the root (the start gate) at the bottom, pushed pages over it -----------------
  void setRoot(QWidget* root);
  QWidget* root() const;
  // Shows the page over the others and takes it; focus goes to its first control.
  void push(QWidget* page);
  // The top page goes (deleted once control is back in the event loop); never the root.
  void pop();
  void popToRoot();
  QWidget* topPage() const;
  // Pages above the root.
  int depth() const;

  // --- Overlays: sheets and dialogs, the newest on top --------------------------------------
  void addOverlay(Overlay* overlay);
  void removeOverlay(Overlay* overlay);
  Overlay* topOverlay() const;
  int overlayCount() const;
  // Closes every overlay at once, without animation (the language changed, the book went).
  void closeOverlays();

  // --- The notice at the bottom ---------------------------------------------------------------
  void showNotice(const QString& text, NoticeAction action = {});
  Notice* notice() const { return notice_; }
  // Lifts the notice above a bar at the bottom of the page (the home shell's tab bar).
  void setBottomInset(int inset);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void placeOverlays();
  void placeNotice();

  QStackedWidget* stack_;
  QList<QPointer<Overlay>> overlays_;
  Notice* notice_;
  int bottomInset_ = 0;
  // Where the focus was on each page when another page was pushed over it.
  QHash<QWidget*, QPointer<QWidget>> focusBelow_;
};

// Gives the focus to the first control in the container that takes it from the keyboard, else
// to the container itself. True when a control took it.
bool focusFirstIn(QWidget* container, Qt::FocusReason reason = Qt::OtherFocusReason);

}  // namespace vk::ui
