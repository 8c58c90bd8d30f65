/*
 * Implements overlays as widgets that cover the whole frame, dim it and hold one panel. Subclasses
 * place the panel for a progress value from 0 to 1. open attaches the overlay to the frame, places
 * the panel at 0, sets the focus and animates to 1. dismiss animates back to 0 and then finishes;
 * dismissNow finishes at once. finish runs once: it hides the overlay, unregisters it, restores
 * the earlier focus, schedules deletion and calls onClosed. BottomSheet slides its panel up from
 * the bottom edge, while Dialog stays centred and keeps the base slideMs of 0. confirm builds a
 * two-button Dialog on top of this.
 */
#include "ui/frame/overlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "ui/frame/frame.h"
#include "ui/frame/page.h"
#include "ui/theme/hud.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {
namespace {

// This is multiplied by progress in paintEvent, so the dimming fades in and out with the slide.
constexpr double kScrimOpacity = 0.62;
constexpr double kSheetMaxHeight = 0.92;  // of the window
constexpr int kHandleWidth = 36;
constexpr int kHandleHeight = 4;
// Keeps a dialog at least this far from every window edge.
constexpr int kDialogMargin = 16;

enum class Shape { Sheet, Dialog };

// The surface an overlay's content sits on.
class Surface : public QWidget {
 public:
  explicit Surface(Shape shape) : shape_(shape) {
    setObjectName(shape == Shape::Sheet ? QStringLiteral("sheetPanel")
                                        : QStringLiteral("dialogPanel"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A dialog uses the theme's panel painting; the sheet shape is drawn by hand below.
    if (shape_ == Shape::Dialog) {
      PanelDecoration look = hudPanel(0, color(ColorRole::Accent));
      look.radius = metrics().radiusDialog;
      look.gradientEnd = color(ColorRole::Surface);
      paintPanel(painter, area, look);
      return;
    }
    const double r = metrics().radiusSheet;
    QPainterPath top;
    // The path runs from the bottom-left up through two rounded top corners to the bottom-right
    // and is left open.
    top.moveTo(area.bottomLeft());
    top.lineTo(area.left(), area.top() + r);
    top.arcTo(QRectF(area.left(), area.top(), 2 * r, 2 * r), 180, -90);
    top.lineTo(area.right() - r, area.top());
    top.arcTo(QRectF(area.right() - 2 * r, area.top(), 2 * r, 2 * r), 90, -90);
    top.lineTo(area.bottomRight());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::Surface));
    // Filling closes the path implicitly, so the whole panel is covered.
    painter.drawPath(top);
    QPainterPath rim = top;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(ColorRole::Accent, 0.45), 1));
    // Stroking the open path lines only the left, top and right edges, never the bottom.
    painter.drawPath(rim);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(ColorRole::Outline));
    // The handle is centred 10 px from the top; the sheet layout's top margin of 26 keeps the
    // heading below it.
    painter.drawRoundedRect(QRectF((width() - kHandleWidth) / 2.0, 10, kHandleWidth, kHandleHeight),
                            2, 2);
  }

 private:
  Shape shape_;
};

bool takesTab(const QWidget* widget, const QWidget* container) {
  // Tab traversal skips any widget that fails this test.
  return widget != container && container->isAncestorOf(widget) && widget->isVisibleTo(container) &&
         widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

}  // namespace

// --- Overlay -------------------------------------------------------------------------------------

Overlay::Overlay(QWidget* panel) : panel_(panel) {
  setAttribute(Qt::WA_NoSystemBackground);
  // A click on the dimmed area focuses the overlay itself, so key presses stay away from the page
  // below.
  setFocusPolicy(Qt::ClickFocus);
  panel_->setParent(this);
  // The filter listens for layout requests from the panel (see eventFilter).
  panel_->installEventFilter(this);
  hide();
}

Overlay::~Overlay() = default;

void Overlay::open(QWidget* from) {
  frame_ = Frame::of(from);
  // Without a frame the overlay just deletes itself; onClosed never runs.
  if (!frame_) {
    deleteLater();
    return;
  }
  focusBefore_ = QApplication::focusWidget();
  // Reparenting to the frame puts the overlay over the pages; addOverlay then sizes and raises it.
  setParent(frame_);
  frame_->addOverlay(this);
  place(0);
  // The initial focus is used only if it lies inside the panel.
  if (initialFocus_ && panel_->isAncestorOf(initialFocus_))
    initialFocus_->setFocus(Qt::OtherFocusReason);
  else
    focusFirstIn(panel_);
  animateTo(1, {});
}

void Overlay::dismiss() {
  // A repeated dismiss returns here, so only one closing slide and one finish are ever started.
  if (closing_) return;
  closing_ = true;
  animateTo(0, [this] { finish(); });
}

void Overlay::dismissNow() {
  closing_ = true;
  // Stopping the slide keeps it from moving the panel after finish.
  if (slide_) slide_->stop();
  finish();
}

void Overlay::finish() {
  if (finished_) return;
  finished_ = true;
  hide();
  if (frame_) frame_->removeOverlay(this);
  if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
  deleteLater();
  // onClosed is moved out before it is called, so it runs at most once; the overlay is still alive
  // during the call because deletion waits for the event loop.
  if (auto onClosed = std::move(onClosed_)) onClosed();
}

void Overlay::animateTo(double end, std::function<void()> done) {
  // Any slide in flight is discarded, and the new one starts from the current progress_, so
  // dismissing mid-opening slides back from where the panel is.
  if (slide_) {
    slide_->stop();
    slide_->deleteLater();
    slide_ = nullptr;
  }
  const int ms = motionMs(slideMs());
  // With no duration, the panel jumps to the end and done runs before this call returns.
  if (ms <= 0) {
    progress_ = end;
    place(progress_);
    update();
    if (done) done();
    return;
  }
  slide_ = new QVariantAnimation(this);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  slide_->setStartValue(progress_);
  slide_->setEndValue(end);
  slide_->setDuration(ms);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    progress_ = value.toDouble();
    place(progress_);
    update();
  });
  if (done) connect(slide_, &QVariantAnimation::finished, this, std::move(done));
  slide_->start();
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
  // The content grew or shrank: the panel follows.
  if (watched == panel_ && event->type() == QEvent::LayoutRequest) place(progress_);
  return QWidget::eventFilter(watched, event);
}

void Overlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place(progress_);
}

void Overlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // At a progress of 0.5 the scrim is 0.31 opaque.
  painter.fillRect(rect(), color(ColorRole::Window, kScrimOpacity * progress_));
  paintGlow(painter, panel_->geometry(), panelRadius(),
            neonGlow(color(ColorRole::Accent), 0.45 * progress_));
}

void Overlay::mousePressEvent(QMouseEvent* event) {
  // Every click is accepted, so none reaches the page below, whether or not it closes the overlay.
  event->accept();
  if (dismissOnScrim_ && !panel_->geometry().contains(event->position().toPoint())) dismiss();
}

void Overlay::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      dismiss();
      event->accept();
      return;
    default:
      // Keys other than Esc go to submitOnEnter with the submit button; keys it does not take go
      // to the base class.
      if (!submitOnEnter(event, this, submit_)) QWidget::keyPressEvent(event);
  }
}

void Overlay::closeEvent(QCloseEvent* event) {
  // close() on an overlay closes it the usual way: animated, with the callback.
  if (!finished_) {
    // Ignoring the event keeps Qt from closing the overlay at once; dismiss closes it the animated
    // way instead.
    event->ignore();
    dismiss();
  }
}

bool Overlay::focusNextPrevChild(bool next) {
  // Tab goes round the overlay's own controls, never to the page below.
  QWidget* current = QApplication::focusWidget();
  // If focus is outside the overlay, Tab brings it back to the first control in the panel.
  if (!current || !isAncestorOf(current)) return focusFirstIn(panel_, Qt::TabFocusReason);
  QWidget* w = current;
  do {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
  } while (w && w != current && !takesTab(w, panel_));
  if (w && w != current) w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // Returning true even when nothing moved stops Qt from sending the focus out of the overlay.
  return true;
}

// --- BottomSheet ---------------------------------------------------------------------------------

BottomSheet::BottomSheet(const QString& heading, QWidget* parent)
    : Overlay(new Surface(Shape::Sheet)), body_(new QVBoxLayout) {
  // The parent is optional, because open reparents the overlay to the frame anyway.
  if (parent) setParent(parent);
  setObjectName(QStringLiteral("bottomSheet"));
  auto* layout = new QVBoxLayout(panel());
  const int pad = metrics().pagePadding - 4;
  // The top margin of 26 clears the grab handle, which ends at 14 px.
  layout->setContentsMargins(pad, 26, pad, pad);
  layout->setSpacing(metrics().gap);
  heading_ = styledLabel(heading, TextStyle::Section, panel());
  heading_->setObjectName(QStringLiteral("sheetHeading"));
  heading_->setVisible(!heading.isEmpty());
  layout->addWidget(heading_);
  body_->setSpacing(metrics().smallGap);
  layout->addLayout(body_);
  setAccessibleName(heading);
}

void BottomSheet::setHeading(const QString& heading) {
  heading_->setText(heading);
  heading_->setVisible(!heading.isEmpty());
  setAccessibleName(heading);
}

double BottomSheet::panelRadius() const {
  return metrics().radiusSheet;
}

int BottomSheet::slideMs() const {
  return metrics().sheetSlideMs;
}

void BottomSheet::place(double progress) {
  const int w = std::min(width(), metrics().sheetMaxWidth);
  const int wanted =
      panel()->hasHeightForWidth() ? panel()->heightForWidth(w) : panel()->sizeHint().height();
  // A window 800 px tall caps the sheet at 736 px, even if the panel wants 900 px.
  const int h = std::min(wanted, int(height() * kSheetMaxHeight));
  // At progress 0 the panel's top sits on the bottom edge, out of view; with h 300 and height 800,
  // a progress of 0.5 puts its top at y 650.
  panel()->setGeometry((width() - w) / 2, height() - int(h * progress), w, h);
}

// --- Dialog --------------------------------------------------------------------------------------

Dialog::Dialog(const QString& title, QWidget* parent)
    : Overlay(new Surface(Shape::Dialog)), body_(new QVBoxLayout), buttons_(new QHBoxLayout) {
  if (parent) setParent(parent);
  setObjectName(QStringLiteral("dialog"));
  auto* layout = new QVBoxLayout(panel());
  const int pad = metrics().pagePadding;
  layout->setContentsMargins(pad, pad, pad, pad - 4);
  layout->setSpacing(metrics().gap);
  title_ = styledLabel(title, TextStyle::Title, panel());
  title_->setObjectName(QStringLiteral("dialogTitle"));
  title_->setWordWrap(true);
  title_->setVisible(!title.isEmpty());
  layout->addWidget(title_);
  body_->setSpacing(metrics().smallGap);
  layout->addLayout(body_);
  buttons_->setSpacing(metrics().smallGap);
  // The stretch goes in first, so the buttons added later line up at the right end.
  buttons_->addStretch();
  layout->addSpacing(metrics().smallGap);
  layout->addLayout(buttons_);
  setAccessibleName(title);
}

QPushButton* Dialog::addButton(const QString& text, const char* objectName, const char* variant) {
  auto* button = new QPushButton(text, panel());
  button->setObjectName(QString::fromLatin1(objectName));
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setCursor(Qt::PointingHandCursor);
  buttons_->addWidget(button);
  return button;
}

double Dialog::panelRadius() const {
  return metrics().radiusDialog;
}

void Dialog::place(double) {
  // A dialogWidth of 420 in a 360 px window gives 360 - 32 = 328.
  const int w = std::min(metrics().dialogWidth, width() - 2 * kDialogMargin);
  const int wanted =
      panel()->hasHeightForWidth() ? panel()->heightForWidth(w) : panel()->sizeHint().height();
  const int h = std::min(wanted, height() - 2 * kDialogMargin);
  // Progress is ignored, so a dialog appears and closes in place.
  panel()->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

Dialog* confirm(QWidget* from, const ConfirmSpec& spec, std::function<void()> onConfirm) {
  // The dialog is created without a parent; open gives it the frame as parent.
  auto* dialog = new Dialog(spec.title);
  dialog->setObjectName(QStringLiteral("confirmDialog"));
  auto* text = styledLabel(spec.text, TextStyle::Muted, dialog->panel());
  text->setObjectName(QStringLiteral("confirmText"));
  text->setWordWrap(true);
  dialog->body()->addWidget(text);
  QPushButton* cancel = dialog->addButton(tq("Cancel"), "cancelButton", "flat");
  QPushButton* yes = dialog->addButton(spec.confirmLabel, "confirmButton",
                                       spec.destructive ? "danger" : "primary");
  dialog->setInitialFocus(spec.destructive ? cancel : yes);
  QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->dismiss(); });
  QObject::connect(yes, &QPushButton::clicked, dialog, [dialog, run = std::move(onConfirm)] {
    // The action runs right away, while the dialog is only starting to close.
    dialog->dismiss();
    if (run) run();
  });
  dialog->open(from);
  return dialog;
}

}  // namespace vk::ui
