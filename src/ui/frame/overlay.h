// Sheets and dialogs: panels over a dimmed window, inside the frame (so the lock screen covers
// them too). An overlay keeps the keyboard to itself while it is open: Tab cycles through its
// controls, Esc or a click on the dimmed area closes it, and Enter presses the focused button or
// else the submit button. Closing gives the focus back to where it was.
//
//   auto* sheet = new BottomSheet(tq("Your books"));
//   sheet->body()->addWidget(list);
//   sheet->setSubmitButton(saveButton);        // Enter submits
//   sheet->setOnClosed([] { ... });            // however it closed
//   sheet->open(this);                         // slides up over the frame of `this`
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QVariantAnimation;

namespace vk::ui {

class Frame;

class Overlay : public QWidget {
 public:
  ~Overlay() override;

  // Shows the overlay over the frame `from` is shown in. Without a frame it is deleted.
  void open(QWidget* from);
  // Closes (a sheet slides away first); the closed callback runs once.
  void dismiss();
  // Closes at once, without animation.
  void dismissNow();
  bool isClosing() const { return closing_; }

  void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
  // The button that Enter presses when the focus is not on another button.
  void setSubmitButton(QAbstractButton* button) { submit_ = button; }
  // Where the focus goes on opening; the first control otherwise.
  void setInitialFocus(QWidget* widget) { initialFocus_ = widget; }
  // Whether a click on the dimmed area closes the overlay (it does unless set).
  void setDismissOnScrim(bool dismiss) { dismissOnScrim_ = dismiss; }

  QWidget* panel() const { return panel_; }

 protected:
  explicit Overlay(QWidget* panel);
  // Places the panel in the overlay; `progress` runs from 0 (hidden) to 1 (open).
  virtual void place(double progress) = 0;
  virtual int slideMs() const { return 0; }
  virtual double panelRadius() const = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void animateTo(double end, std::function<void()> done);
  void finish();

  QWidget* panel_;
  QPointer<Frame> frame_;
  QPointer<QWidget> focusBefore_;
  QPointer<QAbstractButton> submit_;
  QPointer<QWidget> initialFocus_;
  std::function<void()> onClosed_;
  QVariantAnimation* slide_ = nullptr;
  double progress_ = 0;
  bool closing_ = false;
  bool finished_ = false;
  bool dismissOnScrim_ = true;
};

// A sheet from the bottom edge: rounded top corners, a grab handle, a heading in capitals and
// the body. Full width on a narrow window, centred and at most sheetMaxWidth wide otherwise.
class BottomSheet : public Overlay {
 public:
  explicit BottomSheet(const QString& heading = {}, QWidget* parent = nullptr);
  void setHeading(const QString& heading);
  QLabel* heading() const { return heading_; }
  QVBoxLayout* body() const { return body_; }

 protected:
  void place(double progress) override;
  int slideMs() const override;
  double panelRadius() const override;

 private:
  QLabel* heading_;
  QVBoxLayout* body_;
};

// A dialog in the middle of the window: a title, the body and a row of buttons at the end.
class Dialog : public Overlay {
 public:
  explicit Dialog(const QString& title = {}, QWidget* parent = nullptr);
  QLabel* title() const { return title_; }
  QVBoxLayout* body() const { return body_; }
  // A button in the row; variant "primary", "danger" or "flat" (see the theme).
  QPushButton* addButton(const QString& text, const char* objectName, const char* variant);

 protected:
  void place(double progress) override;
  double panelRadius() const override;

 private:
  QLabel* title_;
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
};

struct ConfirmSpec {
  QString title;
  QString text;
  QString confirmLabel;     // e.g. tq("Delete")
  bool destructive = true;  // a red button, and the focus starts on "Cancel"
};
// Asks before an action; runs it only when confirmed. Returns the dialog (already open).
Dialog* confirm(QWidget* from, const ConfirmSpec& spec, std::function<void()> onConfirm);

}  // namespace vk::ui
