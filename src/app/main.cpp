// Vantro Kuvi: the desktop khata and GST billing program.
#include <QApplication>

#include "app/store_access.h"
#include "app/vantro_app.h"
#include "core/store/data_folder.h"
#include "ui/theme/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vantro-kuvi"));
  vk::ui::applyTheme(app);

  // When the store cannot be opened, openStoreForApp has already explained why in a dialog, so the
  // program leaves with status 1 before any window exists.
  auto store = vk::openStoreForApp(vk::defaultDataFolder());
  if (!store) return 1;

  // The opened store is moved into the application, which is started before the event loop runs.
  vk::VantroApp vantro(std::move(store));
  vantro.start();
  return QApplication::exec();
}
