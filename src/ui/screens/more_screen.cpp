/*
 * Implements the More tab. MoreTilesModel rebuilds its list of tiles from the ledger, the current
 * book and the lock on each reload, MoreTileDelegate paints each row as a card, and MoreScreen
 * hosts the list and runs the action behind a chosen tile. While the screen is shown, changes
 * reported by the ledger's or the lock's observers call redraw, which reloads the model and keeps
 * the list's current row. Most actions open another screen or dialog, or pick a file and import
 * it, and report the outcome with a notice. Callbacks that can run after the screen is gone check
 * a QPointer first.
 */
#include "ui/screens/more_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "core/base/dates.h"
#include "core/exports/party_import.h"
#include "core/gst/portal_results.h"
#include "core/khata/party_status.h"
#include "core/lock/app_lock.h"
#include "core/store/ledger.h"
#include "platform/saved_files.h"
#include "ui/frame/frame.h"
#include "ui/frame/notice.h"
#include "ui/frame/overlay.h"
#include "ui/frame/page.h"
#include "ui/frame/services.h"
#include "ui/frame/subscription.h"
#include "ui/screens/book_labels.h"
#include "ui/screens/book_screen.h"
#include "ui/screens/file_picker.h"
#include "ui/screens/gst_files.h"
#include "ui/screens/gst_screen.h"
#include "ui/screens/lock_screen.h"
#include "ui/screens/printer_screen.h"
#include "ui/screens/reminders_screen.h"
#include "ui/theme/hud.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/switch_tile.h"

namespace vk::ui {
namespace {

constexpr int kTileHeight = 66;
constexpr int kTileIcon = 20;
constexpr int kBadgeSide = 38;
constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 22;

// The GST tiles need a business book kept in INR, and the role from roleFor() must not be "staff".
bool isGstBook(const Ledger& ledger) {
  return !ledger.isPersonal() && ledger.currency().code == std::string_view("INR") &&
         ledger.roleFor() != "staff";
}

}  // namespace

// --- Messages ------------------------------------------------------------------------------------

QString backupImportMessage(const ImportResult& result) {
  // Without a failure the count alone is shown, e.g. "Imported: 40"; a failure after 40 records
  // gives "Imported: 40 — the rest of that file could not be read.", and one after none gives the
  // unreadable-file message.
  if (!result.failed) return tq("Imported") + QStringLiteral(": ") + QString::number(result.taken);
  if (result.taken == 0) return tq("That file could not be read.");
  // The records before the bad one are in the khata now: say so, not only that it failed.
  return tq("Imported: {n} — the rest of that file could not be read.")
      .replace(QStringLiteral("{n}"), QString::number(result.taken));
}

// --- MoreTilesModel ------------------------------------------------------------------------------

MoreTilesModel::MoreTilesModel(Services& services, QObject* parent)
    : QAbstractListModel(parent), services_(services) {
  // Filled at once, so rowCount is right before the first reload.
  tiles_ = tilesNow();
}

std::vector<MoreTilesModel::Tile> MoreTilesModel::tilesNow() const {
  Ledger& ledger = services_.ledger();
  const Rec* book = ledger.book();
  const std::string role = ledger.roleFor();
  const bool personal = ledger.isPersonal();
  std::vector<Tile> tiles;

  // Without a book the count is 0 and totals() is not asked. The order of the pushes below is the
  // row order in the list.
  const int owing = book ? ledger.totals().partiesToGet : 0;
  tiles.push_back({MoreTile::CollectDues, tq("Collect dues"),
                   QString::number(owing) + QLatin1Char(' ') + tq("owe you") +
                       QStringLiteral(" · ") + tq("remind them one by one"),
                   Icon::Bell, ColorRole::Warning});
  // The profile tile follows canDelete, not canWrite.
  if (book && ledger.canDelete())
    tiles.push_back({MoreTile::Profile, personal ? tq("Khata details") : tq("Business profile"),
                     tq("Name, phone, address, GSTIN, UPI ID, currency"), bookIcon(personal)});
  if (book && isGstBook(ledger)) {
    tiles.push_back({MoreTile::Gst, tq("GST returns & e-invoices"),
                     tq("GSTR-1, e-invoice (IRN) and e-way bill files for the portals"),
                     Icon::Document});
    // Portal results sit inside the GST branch, so they need a GST book as well as write access.
    if (ledger.canWrite())
      tiles.push_back({MoreTile::PortalResults, tq("Portal results"),
                       tq("IRNs and e-way bill numbers from the portals, onto your bills"),
                       Icon::Inbox});
  }
  if (book && !personal)
    tiles.push_back({MoreTile::Printer, tq("Receipt printer"),
                     tq("Bluetooth thermal printer (58 / 80 mm) or the system printer"),
                     Icon::Print});
  // This is the only tile given a switch state, so it alone draws a switch; every other tile draws
  // a chevron.
  const bool pin = services_.lock().hasPin();
  tiles.push_back({MoreTile::AppLock, tq("App lock (PIN)"), pin ? tq("On") : tq("Off"), Icon::Lock,
                   ColorRole::Accent, pin});
  tiles.push_back({MoreTile::BackupFile, tq("Full backup file"),
                   tq("Every book — keep it safe or move it to another device"), Icon::Share});
  // Importing writes into the khata, which a viewer may not change.
  if (ledger.canWrite())
    tiles.push_back({MoreTile::Import, tq("Import"),
                     tq("A backup file, or customers from a CSV (name, phone, type, balance)"),
                     Icon::ArrowDownLeft});
  tiles.push_back({MoreTile::AddBook, tq("Add a book"),
                   tq("Another business, branch or a personal khata"), Icon::Plus});
  // With a single book, or for a role other than "owner", the delete tile is left out, so the last
  // book can never be removed here.
  if (book && ledger.books().size() > 1 && role == "owner")
    tiles.push_back({MoreTile::DeleteBook, tq("Delete this book"), qs(book->s("name")), Icon::Trash,
                     ColorRole::MoneyOut});
  return tiles;
}

void MoreTilesModel::reload() {
  std::vector<Tile> tiles = tilesNow();
  // Only the tile kinds and their order are compared; titles and subtitles may differ and are
  // still taken over below.
  const bool sameRows = tiles.size() == tiles_.size() &&
                        std::equal(tiles.begin(), tiles.end(), tiles_.begin(),
                                   [](const Tile& a, const Tile& b) { return a.tile == b.tile; });
  if (!sameRows) {
    // Tiles came or went: the view starts over (its current row is kept by the screen).
    beginResetModel();
    tiles_ = std::move(tiles);
    endResetModel();
    return;
  }
  // Same rows: one dataChanged over all of them refreshes texts such as the owing count or the
  // lock switch while the view keeps its current row and scroll. E.g. turning the PIN on changes
  // only the AppLock row's switch and subtitle.
  tiles_ = std::move(tiles);
  // With no tiles, index(-1) would be invalid, so no signal is sent.
  if (!tiles_.empty()) emit dataChanged(index(0), index(int(tiles_.size()) - 1));
}

// A linear search over the tiles as they stand after the last reload.
int MoreTilesModel::rowOf(MoreTile tile) const {
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    if (tiles_[i].tile == tile) return int(i);
  return -1;
}

int MoreTilesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(tiles_.size());
}

QVariant MoreTilesModel::data(const QModelIndex& index, int role) const {
  // Rows past the end, e.g. from an index held across a reset, give an empty QVariant.
  if (!index.isValid() || index.row() >= int(tiles_.size())) return {};
  const Tile& tile = tiles_.at(std::size_t(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return tile.title;
    case Qt::AccessibleTextRole:
      return tile.title + QStringLiteral(", ") + tile.subtitle;
    case TileRole:
      return int(tile.tile);
    case SubtitleRole:
      return tile.subtitle;
    case IconRole:
      return int(tile.icon);
    case ToneRole:
      return int(tile.tone);
    case SwitchRole:
      // An invalid QVariant is how the delegate tells a chevron tile from a switch tile.
      return tile.switchedOn ? QVariant(*tile.switchedOn) : QVariant();
    default:
      return {};
  }
}

// --- MoreTileDelegate ----------------------------------------------------------------------------

MoreTileDelegate::MoreTileDelegate(QObject* parent) : RowDelegate(kTileHeight, parent) {}

void MoreTileDelegate::paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const {
  const QColor tone = color(ColorRole(index.data(MoreTilesModel::ToneRole).toInt()));
  // The card sits inside the row, so the focus ring around the row stays in sight.
  const QRectF card = row.content.adjusted(-6, 4, 6, -4);
  // The panel is drawn brighter (0.45 against 0.2) while the row is hovered or has focus.
  paintPanel(painter, card, hudPanel(row.hovered || row.focused ? 0.45 : 0.2, tone));

  const double middle = card.center().y();
  // The 38-pixel badge starts 14 pixels inside the card and is centred on the card's middle
  // height.
  const QRectF badge(card.left() + 14, middle - kBadgeSide / 2.0, kBadgeSide, kBadgeSide);
  QColor fill = tone;
  fill.setAlphaF(0.14f);
  QColor ring = tone;
  ring.setAlphaF(0.45f);
  painter.setBrush(fill);
  painter.setPen(QPen(ring, 1));
  const double radius = metrics().radiusButton * 0.75;
  // Inset by half a pixel, the 1-pixel ring falls on whole pixels instead of blurring across two.
  painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.save();
  // Moving the origin to the badge centre less half the icon size centres the 20-pixel icon: 9
  // pixels in from each side of the 38-pixel badge.
  painter.translate(badge.center() - QPointF(kTileIcon / 2.0, kTileIcon / 2.0));
  paintIcon(painter, Icon(index.data(MoreTilesModel::IconRole).toInt()), tone, kTileIcon);
  painter.restore();

  const QVariant switched = index.data(MoreTilesModel::SwitchRole);
  // The end element is 40 pixels wide for a switch, 20 for a chevron; either way its right edge is
  // 16 pixels inside the card.
  const double endWidth = switched.isValid() ? kSwitchWidth : kTileIcon;
  const double endLeft = card.right() - 16 - endWidth;
  if (switched.isValid()) {
    paintSwitch(painter, QRectF(endLeft, middle - kSwitchHeight / 2.0, kSwitchWidth, kSwitchHeight),
                switched.toBool());
  } else {
    painter.save();
    painter.translate(endLeft, middle - kTileIcon / 2.0);
    paintIcon(painter, Icon::ChevronRight, color(ColorRole::Muted), kTileIcon);
    painter.restore();
  }
  // The texts take what is left between 14 pixels past the badge and 12 pixels short of the end
  // element, so a switch tile's text area is 20 pixels narrower.
  const double textLeft = badge.right() + 14;
  paintRowTexts(painter, QRectF(textLeft, card.top(), endLeft - 12 - textLeft, card.height()),
                index.data(Qt::DisplayRole).toString(),
                index.data(MoreTilesModel::SubtitleRole).toString());
}

// --- MoreScreen ----------------------------------------------------------------------------------

MoreScreen::MoreScreen(Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("moreScreen"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(metrics().pagePadding, metrics().gap, metrics().pagePadding,
                            metrics().gap);
  outer->setSpacing(metrics().smallGap);

  model_ = new MoreTilesModel(services_, this);
  list_ = named(new ListView(this), "moreList", tq("More"));
  list_->setModel(model_);
  list_->setItemDelegate(new MoreTileDelegate(list_));
  list_->setMaximumWidth(metrics().pageMaxWidth);
  // The action is found through TileRole, not through the row number, so rows that come and go
  // cannot start the wrong action.
  list_->setOnChoose([this](const QModelIndex& index) {
    activate(MoreTile(index.data(MoreTilesModel::TileRole).toInt()));
  });
  // The stretches on both sides centre the list once the page is wider than pageMaxWidth.
  auto* centring = new QHBoxLayout;
  centring->addStretch();
  centring->addWidget(list_, 1);
  centring->addStretch();
  outer->addLayout(centring, 1);

  // The product's mark, never translated.
  auto* mark = styledLabel(QStringLiteral("Vantro Kuvi · ZURO"), TextStyle::Small, this);
  mark->setObjectName(QStringLiteral("productMark"));
  mark->setAlignment(Qt::AlignCenter);
  outer->addWidget(mark);

  // Behind another tab the tiles wait until they are shown again.
  observeWhileShown(this, {&services_.ledger().observers(), &services_.lock().observers()},
                    [this] { redraw(); });
}

void MoreScreen::redraw() {
  // The row is remembered before the reload, because a model reset clears the view's current
  // index.
  const int current = list_->currentIndex().row();
  model_->reload();
  // It is restored only if the reset lost it, clamped to the last row: row 6 in a list now 6 rows
  // long lands on row 5.
  if (current >= 0 && !list_->currentIndex().isValid() && model_->rowCount() > 0)
    list_->setCurrentIndex(model_->index(std::min(current, model_->rowCount() - 1)));
}

void MoreScreen::activate(MoreTile tile) {
  switch (tile) {
    case MoreTile::CollectDues:
      return showRemindersScreen(this, services_);
    case MoreTile::Profile:
      // Without a current book nothing opens.
      if (const auto& cur = services_.ledger().cur()) showBookScreen(this, services_, *cur);
      return;
    case MoreTile::Gst:
      return showGstScreen(this, services_);
    case MoreTile::PortalResults:
      return importPortalResults();
    case MoreTile::Printer:
      return showPrinterScreen(this, services_);
    case MoreTile::AppLock:
      return toggleAppLock();
    case MoreTile::BackupFile:
      return saveBackupFile();
    case MoreTile::Import:
      return importFile();
    case MoreTile::AddBook:
      return showBookScreen(this, services_, std::nullopt);
    case MoreTile::DeleteBook:
      return askToDeleteBook();
  }
}

void MoreScreen::toggleAppLock() {
  AppLock& lock = services_.lock();
  if (lock.hasPin()) {
    // The user is inside the unlocked program already: no PIN is asked to turn it off.
    lock.clearPin();
    showNotice(this, tq("App lock is off"));
    return;
  }
  QPointer<MoreScreen> self(this);
  // The dialog can outlive this screen, so the notice needs both a live screen and a PIN that was
  // really set.
  showPinSetup(this, lock, [self](bool set) {
    if (self && set) showNotice(self, tq("App lock is on"));
  });
}

void MoreScreen::saveBackupFile() {
  const Ledger& ledger = services_.ledger();
  // The file name carries today's date as ymd, and the contents are the ledger's whole backup
  // JSON.
  const QString name =
      QStringLiteral("vantro-kuvi-backup-") + qs(ymd(ledger.today())) + QStringLiteral(".json");
  const QByteArray bytes = QByteArray::fromStdString(ledger.backupJson());
  // Saving finishes later, so the notice goes to the frame only if it still exists by then.
  QPointer<Frame> frame(Frame::of(this));
  shareFile(bytes, name).then(this, [frame](const std::optional<QString>& path) {
    if (!frame) return;
    showNotice(frame, path ? tq("Backup saved") + QStringLiteral(": ") + *path
                           : tq("The backup could not be saved"));
  });
}

void MoreScreen::importFile() {
  pickAndReadFile(
      this, services_, tq("Import"), {QStringLiteral("json"), QStringLiteral("csv")},
      [this](const QString& path, std::optional<std::string> bytes) {
        Ledger& ledger = services_.ledger();
        if (!bytes) return showNotice(this, tq("That file could not be read."));
        // Both imports mend malformed UTF-8 themselves.
        if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
          return showNotice(this, backupImportMessage(ledger.importBackup(*bytes)));
        const std::optional<int> added = importPartiesCsv(ledger, *bytes);
        // No count from the CSV import means the file could not be used at all.
        showNotice(this, added ? tq("Imported") + QStringLiteral(": ") + QString::number(*added)
                               : tq("That file could not be read."));
      });
}

void MoreScreen::importPortalResults() {
  pickAndReadFile(this, services_, tq("Portal results"),
                  {QStringLiteral("json"), QStringLiteral("csv"), QStringLiteral("txt")},
                  [this](const QString&, std::optional<std::string> bytes) {
                    if (!bytes) return showNotice(this, tq("That file could not be read."));
                    const PortalImportResult result =
                        applyPortalResults(services_.ledger(), *bytes);
                    showNotice(this, portalResultsMessage(result));
                  });
}

void MoreScreen::askToDeleteBook() {
  const Ledger& ledger = services_.ledger();
  const Rec* book = ledger.book();
  if (!book) return;
  // The uid and name are copied now, because the confirmation answers later and the book pointer
  // is not kept across it.
  const std::string uid = book->uid;
  const QString name = qs(book->s("name"));
  QPointer<MoreScreen> self(this);
  confirm(this,
          {tq("Delete this book"),
           name + QStringLiteral(" — ") + tq("every customer and entry in it will be deleted."),
           tq("Delete")},
          [self, uid, name] {
            // Nothing happens if the screen has gone or is no longer shown when the user confirms.
            if (!self || !self->isVisible()) return;
            Ledger& ledger = self->services_.ledger();
            // Asked again: the book, the role or the other books may have changed meanwhile.
            const Rec* book = ledger.get(uid);
            if (!book || book->del || ledger.roleFor(uid) != "owner" || ledger.books().size() < 2)
              return;
            QPointer<Frame> frame(Frame::of(self));
            // The delete returns an UndoAction, which the notice keeps until the user dismisses
            // it.
            UndoAction undo = ledger.deleteRecord(uid);
            if (frame)
              showUndoNotice(frame, name + QLatin1Char(' ') + tq("deleted"), std::move(undo),
                             /*untilDismissed=*/true);
          });
}

}  // namespace vk::ui
