#include "ui/screens/reminders_screen.h"

#include <QBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QToolTip>
#include <algorithm>

#include "core/khata/party_status.h"
#include "core/money/money.h"
#include "core/print/messages.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"
#include "ui/frame/frame.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/khata_labels.h"
#include "ui/screens/party_screen.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/hud_panel.h"
#include "ui/widgets/name_avatar.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/totals_bar.h"

namespace vk::ui {
namespace {
constexpr int kButtonSize = 38;
constexpr int kButtonGap = 8;
}  // namespace

void showRemindersScreen(QWidget* from, Services& services) {
  if (Frame* frame = Frame::of(from)) frame->push(new RemindersScreen(services));
}

// --- DuesModel
// -------------------------------------------------------------------------------------

DuesModel::DuesModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {
  reload();
}

void DuesModel::reload() {
  beginResetModel();
  rows_.clear();
  total_ = 0;
  const Date today = ledger_.today();
  for (const Rec* party : ledger_.parties()) {
    const PartyStatus status = ledger_.status(party->uid);
    if (status.balance <= 0) continue;
    rows_.push_back({party, status.balance, status.overdueDays(today)});
    total_ += status.balance;
  }
  std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
    if (a.overdueDays != b.overdueDays) return a.overdueDays > b.overdueDays;
    return a.balance > b.balance;
  });
  endResetModel();
}

int DuesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant DuesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[std::size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return qs(row.party->s(keys::name));
    case UidRole:
      return qs(row.party->uid);
    case PhoneRole:
      return qs(row.party->s(keys::phone));
    case BalanceRole:
      return qint64(row.balance);
    case SubtitleRole:
    case Qt::AccessibleTextRole: {
      const std::string subtitle =
          joinDots({money(row.balance, ledger_.currency()),
                    row.overdueDays >= 1 ? overdueLabel(row.overdueDays) : std::string(),
                    row.party->s(keys::phone).empty() ? t("no phone") : std::string()});
      if (role == SubtitleRole) return qs(subtitle);
      return qs(row.party->s(keys::name) + ", " + subtitle);
    }
    default:
      return {};
  }
}

// --- Painting and clicking the rows
// -----------------------------------------------------------------

QRectF dueButtonRect(const QRectF& row, Channel channel) {
  const double right =
      channel == Channel::Sms ? row.right() : row.right() - kButtonSize - kButtonGap;
  return QRectF(right - kButtonSize, row.center().y() - kButtonSize / 2.0, kButtonSize,
                kButtonSize);
}

DueRowDelegate::DueRowDelegate(QObject* parent)
    : RowDelegate(metrics().listRowHeight + 4, parent) {}

void DueRowDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QRectF box = row.content;
  const int avatar = metrics().avatarSize;
  const QString name = index.data(Qt::DisplayRole).toString();
  paintNameAvatar(painter, QRectF(box.left(), box.center().y() - avatar / 2.0, avatar, avatar),
                  name);
  const bool phone = !index.data(DuesModel::PhoneRole).toString().isEmpty();
  const double textLeft = box.left() + avatar + 14;
  const double textRight =
      phone ? dueButtonRect(box, Channel::WhatsApp).left() - metrics().gap : box.right();
  paintRowTexts(painter, QRectF(textLeft, box.top(), textRight - textLeft, box.height()), name,
                index.data(DuesModel::SubtitleRole).toString());
  if (!phone) return;
  for (const Channel channel : {Channel::WhatsApp, Channel::Sms}) {
    const QRectF button = dueButtonRect(box, channel);
    const ColorRole tone = channel == Channel::WhatsApp ? ColorRole::MoneyIn : ColorRole::Secondary;
    painter.save();
    painter.setPen(QPen(color(tone, 0.55), 1));
    painter.setBrush(color(tone, 0.12));
    painter.drawRoundedRect(button, metrics().radiusButton, metrics().radiusButton);
    const double icon = metrics().iconSize;
    painter.translate(button.center() - QPointF(icon / 2, icon / 2));
    paintIcon(painter, channel == Channel::WhatsApp ? Icon::Chat : Icon::Message, color(tone),
              icon);
    painter.restore();
  }
}

DuesView::DuesView(QWidget* parent) : ListView(parent) {}

void DuesView::setOnSend(std::function<void(const QModelIndex&, Channel)> send) {
  send_ = std::move(send);
}

std::optional<Channel> DuesView::buttonAt(const QPoint& point, QModelIndex* row) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid() || index.data(DuesModel::PhoneRole).toString().isEmpty()) return {};
  // The delegate's content area: the row inside its padding.
  const QRectF content = QRectF(visualRect(index)).adjusted(10.5, 1, -10.5, -1);
  for (const Channel channel : {Channel::WhatsApp, Channel::Sms}) {
    if (dueButtonRect(content, channel).contains(point)) {
      if (row) *row = index;
      return channel;
    }
  }
  return {};
}

void DuesView::mousePressEvent(QMouseEvent* event) {
  pressedButton_ = buttonAt(event->position().toPoint(), nullptr).has_value();
  if (pressedButton_) {
    event->accept();
    return;
  }
  ListView::mousePressEvent(event);
}

void DuesView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressedButton_) {
    ListView::mouseReleaseEvent(event);
    return;
  }
  pressedButton_ = false;
  event->accept();
  QModelIndex row;
  if (const auto channel = buttonAt(event->position().toPoint(), &row); channel && send_)
    send_(row, *channel);
}

void DuesView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  const bool whatsapp = event->key() == Qt::Key_W;
  const bool sms = event->key() == Qt::Key_S;
  if ((whatsapp || sms) && event->modifiers() == Qt::NoModifier && current.isValid() && send_ &&
      !current.data(DuesModel::PhoneRole).toString().isEmpty()) {
    send_(current, whatsapp ? Channel::WhatsApp : Channel::Sms);
    event->accept();
    return;
  }
  ListView::keyPressEvent(event);
}

bool DuesView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto channel = buttonAt(help->pos(), nullptr)) {
      // The apps' names, the same in every language; the key sends the current row's reminder.
      QToolTip::showText(help->globalPos(),
                         *channel == Channel::WhatsApp ? QStringLiteral("WhatsApp (W)")
                                                       : QStringLiteral("SMS (S)"),
                         viewport());
      return true;
    }
    QToolTip::hideText();
    return true;
  }
  return ListView::viewportEvent(event);
}

// --- The page ----------------------------------------------------------------------------------

RemindersScreen::RemindersScreen(Services& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("remindersScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new PageHeader(tq("Collect dues"), this));

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* column = new QWidget(this);
  column->setMaximumWidth(metrics().pageMaxWidth);
  auto* content = new QVBoxLayout(column);
  const int pad = metrics().pagePadding - metrics().glowMargin;
  content->setContentsMargins(pad, pad, pad, pad);
  content->setSpacing(metrics().smallGap);

  model_ = new DuesModel(services_.ledger(), this);
  totals_ = new TotalsBar(0, 0, services_.ledger().currency(), QString(), column);
  content->addWidget(totals_);

  auto* info = new HudPanel(column, 0.3, color(ColorRole::Secondary));
  info->setObjectName(QStringLiteral("automaticReminders"));
  info->setPadding(14);
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setSpacing(metrics().gap);
  auto* symbol = new QLabel(info);
  symbol->setPixmap(iconPixmap(Icon::Info, color(ColorRole::Secondary), metrics().iconSize + 4,
                               devicePixelRatioF()));
  infoRow->addWidget(symbol, 0, Qt::AlignTop);
  auto* infoTexts = new QVBoxLayout;
  infoTexts->setSpacing(4);
  infoTitle_ = styledLabel(QString(), TextStyle::Heading, info);
  infoTitle_->setObjectName(QStringLiteral("infoTitle"));
  infoText_ = styledLabel(QString(), TextStyle::Muted, info);
  infoText_->setObjectName(QStringLiteral("infoText"));
  infoText_->setWordWrap(true);
  infoTexts->addWidget(infoTitle_);
  infoTexts->addWidget(infoText_);
  infoRow->addLayout(infoTexts, 1);
  content->addWidget(info);

  body_ = new QStackedWidget(column);
  list_ = new DuesView(body_);
  named(list_, "duesList", tq("Collect dues"));
  list_->setModel(model_);
  list_->setItemDelegate(new DueRowDelegate(list_));
  list_->setOnChoose([this](const QModelIndex& index) {
    showPartyScreen(this, services_, toStd(index.data(DuesModel::UidRole).toString()));
  });
  list_->setOnSend([this](const QModelIndex& index, Channel channel) { send(index, channel); });
  body_->addWidget(list_);
  nobody_ = styledLabel(tq("Nobody owes you money right now."), TextStyle::Muted, body_);
  nobody_->setObjectName(QStringLiteral("nobodyOwes"));
  nobody_->setAlignment(Qt::AlignCenter);
  body_->addWidget(nobody_);
  content->addWidget(body_, 1);

  row->addWidget(column, 100);
  row->addStretch(1);
  layout->addLayout(row, 1);

  refresh();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
}

void RemindersScreen::refresh() {
  Ledger& ledger = services_.ledger();
  const QString current = list_->currentIndex().data(DuesModel::UidRole).toString();
  model_->reload();
  for (int row = 0; row < model_->rowCount(); ++row)
    if (model_->index(row, 0).data(DuesModel::UidRole).toString() == current)
      list_->setCurrentIndex(model_->index(row, 0));
  totals_->setTotals(model_->total(), 0, ledger.currency(),
                     QString::number(model_->rowCount()) + QLatin1Char(' ') + tq("owe you"));
  const Rec* book = ledger.book();
  const bool linked = book && ledger.linked(book->uid, "business");
  infoTitle_->setText(linked ? tq("Automatic reminders are available")
                             : tq("Want automatic reminders?"));
  infoText_->setText(
      linked ? tq("This book is linked to your ZURO business: switch on automatic reminders in "
                  "ZURO → Collect Dues. Each one waits in your Outbox for approval.")
             : tq("Link this book to a ZURO business (More → Backup, sync & ZURO link) and ZURO "
                  "can remind overdue customers automatically."));
  body_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(list_) : nobody_);
}

void RemindersScreen::send(const QModelIndex& index, Channel channel) {
  Ledger& ledger = services_.ledger();
  const Rec* party = model_->partyAt(index.row());
  const Rec* book = ledger.get(party->book);
  if (!book) return;
  const QString message =
      qs(reminderText(*book, *party, index.data(DuesModel::BalanceRole).toLongLong()));
  sendMessage(this, channel, qs(party->s(keys::phone)), message, qs(bookCurrencyCode(*book)));
}

}  // namespace vk::ui
