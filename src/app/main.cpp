// Vantro Kuvi: the desktop khata and GST billing program.
#include <QApplication>
#include <QMessageBox>
#include <string>

#include "app/vantro_app.h"
#include "core/store/data_folder.h"
#include "ui/theme/theme.h"
#include "ui/widgets/qt_text.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vantro-kuvi"));
  vk::ui::applyTheme(app);

  const std::string folder = vk::defaultDataFolder();
  std::string problem;
  auto store = vk::SqliteStore::open(folder, &problem);
  if (!store) {
    // No translation yet: the language is kept in the store that could not be opened.
    QMessageBox::critical(nullptr, QStringLiteral("Vantro Kuvi"),
                          vk::ui::tq("Could not open the data folder.") + QStringLiteral("\n\n") +
                              vk::ui::qs(folder) + QStringLiteral("\n") + vk::ui::qs(problem));
    return 1;
  }

  vk::VantroApp vantro(std::move(store));
  vantro.start();
  return QApplication::exec();
}
