// The More tab: everything that is not the daily khata, as a list of tiles (collecting dues, the
// business profile, the GST desk and the portals' results, the receipt printer, the PIN lock,
// the backup file, importing, adding and deleting books). A tile shows only where it applies to
// the current book and the user's role in it; the list redraws when the store or the lock
// changes.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/list_view.h"

namespace vk {
struct ImportResult;
}  // namespace vk

namespace vk::ui {

class Services;

enum class MoreTile {
  CollectDues,
  Profile,
  Gst,
  PortalResults,
  Printer,
  AppLock,
  BackupFile,
  Import,
  AddBook,
  DeleteBook,
};

// The tiles of the current book, in their order, with what each shows.
class MoreTilesModel : public QAbstractListModel {
 public:
  enum Role {
    TileRole = Qt::UserRole + 1,  // int(MoreTile)
    SubtitleRole,
    IconRole,    // int(Icon)
    ToneRole,    // int(ColorRole) of the icon
    SwitchRole,  // bool for a tile with a switch; invalid for one with a chevron
  };

  explicit MoreTilesModel(Services& services, QObject* parent = nullptr);
  void reload();
  // The row of the tile, -1 when the current book does not show it.
  int rowOf(MoreTile tile) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Tile {
    MoreTile tile;
    QString title;
    QString subtitle;
    Icon icon;
    ColorRole tone = ColorRole::Accent;
    std::optional<bool> switchedOn = {};
  };
  std::vector<Tile> tilesNow() const;

  Services& services_;
  std::vector<Tile> tiles_;
};

// A tile as a card: its icon in a small tinted square, the title over the subtitle, and a
// chevron or a switch at the end.
class MoreTileDelegate : public RowDelegate {
 public:
  explicit MoreTileDelegate(QObject* parent = nullptr);

 protected:
  void paintRow(QPainter& painter, const Row& row, const QModelIndex& index) const override;
};

class MoreScreen : public QWidget {
 public:
  explicit MoreScreen(Services& services, QWidget* parent = nullptr);
  MoreTilesModel* model() const { return model_; }
  ListView* list() const { return list_; }
  // Runs the tile's action, as a click on it does.
  void activate(MoreTile tile);

 private:
  void redraw();
  void toggleAppLock();
  void saveBackupFile();
  void importFile();
  void importPortalResults();
  void askToDeleteBook();
  // Picks a file and hands its bytes (none when it could not be read) and path on to `use`,
  // after reading them off the event loop, while this screen is still there.

  Services& services_;
  MoreTilesModel* model_;
  ListView* list_;
};

// The notice after a backup or customer import: "Imported: N", and for a backup that broke off
// part-way, how many records it took before the bad one.
QString backupImportMessage(const ImportResult& result);

}  // namespace vk::ui
