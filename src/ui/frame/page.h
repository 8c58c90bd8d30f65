// What every page of the window shares: the header bar of a pushed page, the search shortcut
// and the names that tests and screen readers find controls by.
#pragma once

#include <QFrame>
#include <QString>

class QAbstractButton;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace vk::ui {

class ElidedLabel;

// The bar at the top of a pushed page: a back arrow (also Esc and Alt+Left), the title, and
// room for the page's own buttons at the end.
class PageHeader : public QFrame {
 public:
  explicit PageHeader(const QString& title, QWidget* parent = nullptr);
  void setTitle(const QString& title);
  QString title() const;
  // Buttons added here sit at the right end, in the order added.
  QHBoxLayout* trailing() const { return trailing_; }
  QToolButton* backButton() const { return back_; }

 private:
  QToolButton* back_;
  ElidedLabel* title_;
  QHBoxLayout* trailing_;
};

// Ctrl+F on the page (or anywhere inside it) puts the focus in its search field.
void bindSearchShortcut(QWidget* page, QLineEdit* field);

// Enter in a form: presses the focused button when the focus is on a button inside the scope,
// else the submit button (when it is shown and enabled). True when the key was used.
bool submitOnEnter(QKeyEvent* event, QWidget* scope, QAbstractButton* submit);

// Gives an interactive widget its object name (for tests) and accessible name (for screen
// readers; also the tooltip of a button that shows only an icon).
template <typename W>
W* named(W* widget, const char* objectName, const QString& accessibleName = {}) {
  widget->setObjectName(QString::fromLatin1(objectName));
  if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace vk::ui
