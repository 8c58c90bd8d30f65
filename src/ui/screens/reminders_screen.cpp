/*
 * Lists each party whose balance is above zero, most overdue first, under the total owed, and lets
 * the user open a party, send a WhatsApp or SMS reminder, or share a balance link. DuesModel reads
 * the ledger in reload() and hands out each row by role. DueRowDelegate paints the rows with
 * buttons placed by buttonSlot, and DuesView uses the same rectangles to turn clicks, the W, S and
 * L keys and tooltips into the send and link callbacks. RemindersScreen wires them together,
 * reloads on every ledger change, and shows the link buttons only while the cloud reports a
 * sign-in.
 */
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

#include "core/cloud/cloud.h"
#include "core/cloud/session.h"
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
// Message and link buttons are 38 px squares 8 px apart, placed from the row's right edge.
constexpr int kButtonSize = 38;
constexpr int kButtonGap = 8;
}  // namespace

void showRemindersScreen(QWidget* from, Services& services) {
  // Nothing is pushed when `from` has no frame.
  if (Frame* frame = Frame::of(from)) frame->push(new RemindersScreen(services));
}

// --- DuesModel
// -------------------------------------------------------------------------------------

DuesModel::DuesModel(Ledger& ledger, QObject* parent)
    : QAbstractListModel(parent), ledger_(ledger) {
  reload();
}

void DuesModel::setLinkShown(bool shown) {
  // An unchanged value sends nothing. A change updates only LinkShownRole on every row, without a
  // reset, so the current row stays.
  if (shown == linkShown_) return;
  linkShown_ = shown;
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {LinkShownRole});
}

void DuesModel::reload() {
  beginResetModel();
  rows_.clear();
  total_ = 0;
  // Overdue days are counted against the ledger's today, read once for the whole reload.
  const Date today = ledger_.today();
  for (const Rec* party : ledger_.parties()) {
    const PartyStatus status = ledger_.status(party->uid);
    // Only parties that owe money are listed; a balance of zero or less leaves the party out of
    // both the rows and the total.
    if (status.balance <= 0) continue;
    rows_.push_back({party, status.balance, status.overdueDays(today)});
    total_ += status.balance;
  }
  // Most overdue comes first, then the larger balance, and the stable sort keeps the ledger's
  // order for full ties. For example, A at 10 days and 500, B at 0 days and 9000, and C at 10 days
  // and 800 sort as C, A, B.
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
    case LinkShownRole:
      return linkShown_;
    case SubtitleRole:
    case Qt::AccessibleTextRole: {
      // The amount comes first, then the overdue label only from one day overdue, then "no phone"
      // only when the party has no phone number.
      const std::string subtitle =
          joinDots({money(row.balance, ledger_.currency()),
                    row.overdueDays >= 1 ? overdueLabel(row.overdueDays) : std::string(),
                    row.party->s(keys::phone).empty() ? t("no phone") : std::string()});
      if (role == SubtitleRole) return qs(subtitle);
      // The accessible text is the name followed by the same subtitle.
      return qs(row.party->s(keys::name) + ", " + subtitle);
    }
    default:
      return {};
  }
}

// --- Painting and clicking the rows
// -----------------------------------------------------------------

namespace {

// The buttons' places, counted from the row's end.
QRectF buttonSlot(const QRectF& row, int slot) {
  // Slot 0 is the rightmost. For a row ending at x = 400, slot 0 spans 362–400, slot 1 spans
  // 316–354 and slot 2 spans 270–308.
  const double right = row.right() - slot * (kButtonSize + kButtonGap);
  return QRectF(right - kButtonSize, row.center().y() - kButtonSize / 2.0, kButtonSize,
                kButtonSize);
}

void paintButton(QPainter& painter, const QRectF& button, Icon icon, ColorRole tone) {
  painter.save();
  painter.setPen(QPen(color(tone, 0.55), 1));
  painter.setBrush(color(tone, 0.12));
  painter.drawRoundedRect(button, metrics().radiusButton, metrics().radiusButton);
  const double size = metrics().iconSize;
  // Moves the origin to the icon's top-left so the icon sits centred; save and restore undo this
  // along with the pen and brush.
  painter.translate(button.center() - QPointF(size / 2, size / 2));
  paintIcon(painter, icon, color(tone), size);
  painter.restore();
}

}  // namespace

QRectF dueButtonRect(const QRectF& row, Channel channel) {
  // SMS takes the rightmost slot and WhatsApp the one to its left.
  return buttonSlot(row, channel == Channel::Sms ? 0 : 1);
}

QRectF balanceLinkRect(const QRectF& row, bool phone) {
  // With a phone, the link sits left of the two message buttons. Without one, the message buttons
  // are not drawn and the link takes the rightmost slot.
  return buttonSlot(row, phone ? 2 : 0);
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
  const bool link = index.data(DuesModel::LinkShownRole).toBool();
  const double textLeft = box.left() + avatar + 14;
  double textRight = box.right();
  // The texts stop a gap short of the leftmost button drawn, so they never run under a button.
  if (link) {
    textRight = balanceLinkRect(box, phone).left() - metrics().gap;
  } else if (phone) {
    textRight = dueButtonRect(box, Channel::WhatsApp).left() - metrics().gap;
  }
  paintRowTexts(painter, QRectF(textLeft, box.top(), textRight - textLeft, box.height()), name,
                index.data(DuesModel::SubtitleRole).toString());
  if (link) paintButton(painter, balanceLinkRect(box, phone), Icon::Link, ColorRole::Accent);
  // Without a phone no message buttons are drawn; clicks and keys check the phone the same way.
  if (!phone) return;
  paintButton(painter, dueButtonRect(box, Channel::WhatsApp), Icon::Chat, ColorRole::MoneyIn);
  paintButton(painter, dueButtonRect(box, Channel::Sms), Icon::Message, ColorRole::Secondary);
}

DuesView::DuesView(QWidget* parent) : ListView(parent) {}

void DuesView::setOnSend(std::function<void(const QModelIndex&, Channel)> send) {
  send_ = std::move(send);
}

void DuesView::setOnLink(std::function<void(const QModelIndex&)> link) {
  link_ = std::move(link);
}

std::optional<DuesView::Button> DuesView::buttonAt(const QPoint& point, QModelIndex* row) const {
  const QModelIndex index = indexAt(point);
  if (!index.isValid()) return {};
  // Hit areas are rebuilt from the same rectangle functions the delegate paints with, so the
  // insets below must match the delegate's padding for clicks to land on the drawn buttons.
  const bool phone = !index.data(DuesModel::PhoneRole).toString().isEmpty();
  // The delegate's content area: the row inside its padding.
  const QRectF content = QRectF(visualRect(index)).adjusted(10.5, 1, -10.5, -1);
  std::optional<Button> found;
  // The link is tested first, and a message button hit replaces it; Button{} without a channel
  // stands for the link.
  if (index.data(DuesModel::LinkShownRole).toBool() &&
      balanceLinkRect(content, phone).contains(point))
    found = Button{};
  for (const Channel channel : {Channel::WhatsApp, Channel::Sms})
    if (phone && dueButtonRect(content, channel).contains(point)) found = Button{channel};
  // The row is written only on a hit, and only when the caller asks for it.
  if (found && row) *row = index;
  return found;
}

void DuesView::press(const QModelIndex& row, const Button& button) {
  // Each action runs only if its callback was set.
  if (button.channel) {
    if (send_) send_(row, *button.channel);
  } else if (link_) {
    link_(row);
  }
}

void DuesView::mousePressEvent(QMouseEvent* event) {
  // A press on a button is taken here, so the list neither moves its current row nor chooses the
  // row; the flag carries that to the release.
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
  // What runs depends on where the release lands: off every button nothing runs, and on a
  // different button that button's action runs.
  if (const auto button = buttonAt(event->position().toPoint(), &row)) press(row, *button);
}

void DuesView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  // Only unmodified W, S and L act, and only on the current row. W and S need a phone and L needs
  // the link shown; every other key goes to the list.
  const bool plain = event->modifiers() == Qt::NoModifier && current.isValid();
  const bool whatsapp = event->key() == Qt::Key_W;
  if (plain && (whatsapp || event->key() == Qt::Key_S) &&
      !current.data(DuesModel::PhoneRole).toString().isEmpty()) {
    press(current, Button{whatsapp ? Channel::WhatsApp : Channel::Sms});
    event->accept();
    return;
  }
  if (plain && event->key() == Qt::Key_L && current.data(DuesModel::LinkShownRole).toBool()) {
    press(current, Button{});
    event->accept();
    return;
  }
  ListView::keyPressEvent(event);
}

bool DuesView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Over a button the tip names it; elsewhere any tip is hidden and the event is still taken, so
    // rows show no tooltip of their own.
    if (const auto button = buttonAt(help->pos(), nullptr)) {
      // The apps' names, the same in every language; the key sends the current row's reminder.
      QString tip = tq("Balance link") + QStringLiteral(" (L)");
      if (button->channel)
        tip = *button->channel == Channel::WhatsApp ? QStringLiteral("WhatsApp (W)")
                                                    : QStringLiteral("SMS (S)");
      QToolTip::showText(help->globalPos(), tip, viewport());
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
  // Starts at zero; refresh() below fills in the totals.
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
  // Choosing a row opens that party's page by its uid.
  list_->setOnChoose([this](const QModelIndex& index) {
    showPartyScreen(this, services_, toStd(index.data(DuesModel::UidRole).toString()));
  });
  list_->setOnSend([this](const QModelIndex& index, Channel channel) { send(index, channel); });
  list_->setOnLink([this](const QModelIndex& index) { shareLink(index); });
  body_->addWidget(list_);
  nobody_ = styledLabel(tq("Nobody owes you money right now."), TextStyle::Muted, body_);
  nobody_->setObjectName(QStringLiteral("nobodyOwes"));
  nobody_->setAlignment(Qt::AlignCenter);
  body_->addWidget(nobody_);
  content->addWidget(body_, 1);

  row->addWidget(column, 100);
  row->addStretch(1);
  layout->addLayout(row, 1);

  // The first fill runs before observing; with no Cloud service the link buttons stay hidden.
  refresh();
  refreshLinkShown();
  observe(this, services_.ledger().observers(), [this] { refresh(); });
  // Signing in or out is told by the session, the engine's own changes by the engine.
  if (Session* session = services_.find<Session>())
    observe(this, session->observers(), [this] { refreshLinkShown(); });
  if (Cloud* cloud = services_.find<Cloud>())
    observe(this, cloud->observers(), [this] { refreshLinkShown(); });
}

void RemindersScreen::refreshLinkShown() {
  const Cloud* cloud = services_.find<Cloud>();
  model_->setLinkShown(cloud && cloud->signedIn());
}

void RemindersScreen::refresh() {
  Ledger& ledger = services_.ledger();
  // The current row is found again by uid after the reload, so the selection follows the party
  // when the sort moves it; if the party is no longer listed, nothing is set here.
  const QString current = list_->currentIndex().data(DuesModel::UidRole).toString();
  model_->reload();
  for (int row = 0; row < model_->rowCount(); ++row)
    if (model_->index(row, 0).data(DuesModel::UidRole).toString() == current)
      list_->setCurrentIndex(model_->index(row, 0));
  // Only the amount owed to you is shown: the second total is zero, and the label counts the rows,
  // for example "3 owe you".
  totals_->setTotals(model_->total(), 0, ledger.currency(),
                     QString::number(model_->rowCount()) + QLatin1Char(' ') + tq("owe you"));
  const Rec* book = ledger.book();
  // The info panel's texts depend on whether the open book is linked to a business record.
  const bool linked = book && ledger.linked(book->uid, "business");
  infoTitle_->setText(linked ? tq("Automatic reminders are available")
                             : tq("Want automatic reminders?"));
  infoText_->setText(
      linked ? tq("This book is linked to your ZURO business: switch on automatic reminders in "
                  "ZURO → Collect Dues. Each one waits in your Outbox for approval.")
             : tq("Link this book to a ZURO business (More → Backup, sync & ZURO link) and ZURO "
                  "can remind overdue customers automatically."));
  // An empty list shows the nobody-owes text instead.
  body_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(list_) : nobody_);
}

void RemindersScreen::send(const QModelIndex& index, Channel channel) {
  Ledger& ledger = services_.ledger();
  // The party comes from the model row, and its own book supplies the reminder's wording and
  // currency; with no book, nothing is sent.
  const Rec* party = model_->partyAt(index.row());
  const Rec* book = ledger.get(party->book);
  if (!book) return;
  // The amount is the balance the row shows, read back from the model.
  const QString message =
      qs(reminderText(*book, *party, index.data(DuesModel::BalanceRole).toLongLong()));
  sendMessage(this, channel, qs(party->s(keys::phone)), message, qs(bookCurrencyCode(*book)));
}

void RemindersScreen::shareLink(const QModelIndex& index) {
  // One share runs at a time: further link presses are ignored until the share reports back
  // through the callback.
  if (linkBusy_) return;
  linkBusy_ = true;
  shareBalanceLink(this, services_, toStd(index.data(DuesModel::UidRole).toString()),
                   [this] { linkBusy_ = false; });
}

}  // namespace vk::ui
