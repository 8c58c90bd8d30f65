// The window's root and its cover. Gate is the first page: a progress ring until the store has
// loaded, then the home shell when a book exists, else onboarding; it decides again whenever
// the store changes, and builds the interface anew whenever the language changes so that every
// text is taken again. LockGate lays the lock screen over everything it wraps (the frame, so
// pages, sheets and dialogs alike) while the lock is locked.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vk {
class AppLock;
}

namespace vk::ui {

class LockScreen;
class Services;

class Gate : public QWidget {
 public:
  enum class Page { Loading, Onboarding, Home };

  explicit Gate(Services& services, QWidget* parent = nullptr);

  Page page() const { return page_; }
  QWidget* pageWidget() const { return current_; }

 private:
  Page wanted() const;
  void decide();
  // The language changed: pages, sheets and dialogs go, and the page is built again with
  // what was filled in or chosen on it.
  void rebuild();
  QWidget* buildPage(Page page);
  void showPage(Page page, QWidget* widget);
  void clearFrame();

  Services& services_;
  Page page_ = Page::Loading;
  QWidget* current_ = nullptr;
};

class LockGate : public QWidget {
 public:
  // Takes the content; without content it shows an empty box.
  LockGate(AppLock& lock, QWidget* content, QWidget* parent = nullptr);

  bool covered() const { return screen_ != nullptr; }
  LockScreen* lockScreen() const { return screen_; }
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void decide();
  void cover();
  void uncover();

  AppLock& lock_;
  QWidget* content_;
  LockScreen* screen_ = nullptr;
  QPointer<QWidget> focusBefore_;
};

}  // namespace vk::ui
