/*
 * Keeps notices laid over the bottom of the window: a card while the ledger reports a save
 * problem, and a card for a damaged file until its Close button is pressed, the damage card
 * stacked above the save card. refresh rebuilds both texts and their visibility after each save
 * notice, language change, showDamage call or close. It then calls place, which centres the widget
 * above the bottom margin. The filter on the window calls place again on every resize, and
 * confirmQuitUnsaved is the separate question asked before quitting.
 */
#include "app/store_notices.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "core/store/store_messages.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

namespace vk {
namespace {

// Upper bound on the notices' width in pixels; a narrower window uses its own width less the page
// padding on both sides.
constexpr int kWidestNotice = 760;

// A card in the warning colour that holds one notice.
class NoticeCard : public QWidget {
 public:
  explicit NoticeCard(QWidget* parent) : QWidget(parent) {}

 protected:
  // The half-pixel inset keeps the one-pixel warning border inside the widget, so its edges are
  // not clipped.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ui::metrics().radiusCard;
    painter.setPen(QPen(ui::color(ui::ColorRole::Warning, 0.8), 1));
    painter.setBrush(ui::color(ui::ColorRole::Surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  }
};

// The label starts empty and refresh fills it; mouse selection lets the user copy the message.
QLabel* noticeText(QWidget* card, const char* objectName) {
  auto* text = ui::styledLabel(QString(), ui::TextStyle::Body, card);
  text->setObjectName(QLatin1String(objectName));
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return text;
}

// Four extra pixels on the left keep the text clear of the card's rounded border.
QHBoxLayout* cardRow(QWidget* card) {
  auto* row = new QHBoxLayout(card);
  const int gap = ui::metrics().gap;
  row->setContentsMargins(gap + 4, gap, gap, gap);
  row->setSpacing(gap);
  return row;
}

}  // namespace

StoreNotices::StoreNotices(Ledger& ledger, Translator& translator, QWidget* window)
    : QWidget(window),
      ledger_(ledger),
      translator_(translator),
      saveCard_(new NoticeCard(this)),
      saveText_(noticeText(saveCard_, "saveNotice")),
      damageCard_(new NoticeCard(this)),
      damageText_(noticeText(damageCard_, "damageNotice")),
      closeDamage_(new QPushButton(damageCard_)) {
  setObjectName(QStringLiteral("storeNotices"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(ui::metrics().smallGap);
  column->addWidget(damageCard_);
  column->addWidget(saveCard_);

  cardRow(saveCard_)->addWidget(saveText_, 1);
  QHBoxLayout* damageRow = cardRow(damageCard_);
  damageRow->addWidget(damageText_, 1);
  damageRow->addWidget(closeDamage_, 0, Qt::AlignVCenter);
  closeDamage_->setObjectName(QStringLiteral("closeDamageNotice"));
  // Forgetting the damage lets refresh hide its card and, with no save problem, the whole widget.
  connect(closeDamage_, &QPushButton::clicked, this, [this] {
    damage_.reset();
    refresh();
  });

  // Both subscriptions capture this and are dropped in the destructor, so neither runs after
  // destruction.
  saveSubscription_ = ledger_.saveObservers().subscribe([this] { refresh(); });
  langSubscription_ = translator_.langChanged().subscribe([this] { refresh(); });
  window->installEventFilter(this);
  // Sets the first visibility: hidden unless the ledger already reports a save problem.
  refresh();
}

StoreNotices::~StoreNotices() {
  ledger_.saveObservers().unsubscribe(saveSubscription_);
  translator_.langChanged().unsubscribe(langSubscription_);
}

void StoreNotices::showDamage(const StoredDocument::Damage& damage) {
  damage_ = damage;
  refresh();
}

void StoreNotices::refresh() {
  const SaveProblem problem = ledger_.saveProblem();
  saveCard_->setVisible(problem != SaveProblem::None);
  if (problem != SaveProblem::None) {
    const QString text =
        ui::qs(saveFailedMessage(problem)) + QStringLiteral(". ") +
        ui::tq("Your changes are kept in this window and saved as soon as that works again.");
    saveText_->setText(text);
    saveText_->setAccessibleName(text);
  }
  damageCard_->setVisible(damage_.has_value());
  if (damage_) {
    const QString text = ui::qs(damageMessage(*damage_)) + QStringLiteral(".");
    damageText_->setText(text);
    damageText_->setAccessibleName(text);
    closeDamage_->setText(ui::tq("Close"));
    closeDamage_->setAccessibleName(ui::tq("Close"));
  }
  // isVisibleTo(this) is used because isVisible on a card stays false while this widget is hidden,
  // which would keep the notices hidden for good.
  setVisible(saveCard_->isVisibleTo(this) || damageCard_->isVisibleTo(this));
  place();
}

void StoreNotices::place() {
  const QWidget* window = parentWidget();
  const int margin = ui::metrics().pagePadding;
  // With a padding of 24, a 1280-pixel window gives min(1232, 760) = 760, placed at x = (1280 −
  // 760) / 2 = 260.
  const int width = std::min(window->width() - 2 * margin, kWidestNotice);
  // The height comes from the layout at that width, because wrapped text takes more lines when the
  // width is smaller.
  const int height = layout()->totalHeightForWidth(width);
  setGeometry((window->width() - width) / 2, window->height() - margin - height, width, height);
  // Raising keeps the notices above the window's pages, which are siblings under the same window.
  raise();
}

bool StoreNotices::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on, so the resize still reaches the window.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

bool confirmQuitUnsaved(QWidget* parent, SaveProblem problem) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Vantro Kuvi"),
                  ui::qs(saveFailedMessage(problem)) + QStringLiteral(".\n\n") +
                      ui::tq("Your latest changes are not saved. If you quit now, they are lost."),
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("quitUnsaved"));
  QPushButton* quit = box.addButton(ui::tq("Quit without saving"), QMessageBox::DestructiveRole);
  quit->setObjectName(QStringLiteral("quitWithoutSaving"));
  QPushButton* stay = box.addButton(ui::tq("Keep Vantro Kuvi open"), QMessageBox::RejectRole);
  stay->setObjectName(QStringLiteral("keepOpen"));
  // Stay is both the default and the escape button, so Enter or Esc keeps the program open; only a
  // click on the quit button returns true.
  box.setDefaultButton(stay);
  box.setEscapeButton(stay);
  box.exec();
  return box.clickedButton() == quit;
}

}  // namespace vk
