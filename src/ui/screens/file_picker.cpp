/*
 * Supplies a way to choose a file: a FilePicker registered with services is used when present,
 * else a static picker built on QFileDialog. pickAndReadFile chains the steps. The picker's
 * callback gets a path, a QtConcurrent worker reads the file, and a continuation tied to the page
 * widget passes the path and bytes to `use` on the page's thread.
 */
#include "ui/screens/file_picker.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <utility>

#include "core/base/files.h"
#include "platform/saved_files.h"
#include "ui/frame/services.h"

namespace vk::ui {
namespace {

// The system's open dialog, window-modal and never waited on, so the event loop runs on.
class SystemFilePicker : public FilePicker {
 public:
  void pickFile(QWidget* from, const QString& title, const QStringList& extensions,
                std::function<void(std::optional<QString>)> chosen) override {
    QStringList patterns;
    // Each extension becomes a glob, so {"json", "csv"} with title "Backup" gives the filter
    // "Backup (*.json *.csv)".
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    // The dialog is parented to the window of `from` and starts in documentsFolder, or in an empty
    // directory when that has none.
    auto* dialog = new QFileDialog(
        from ? from->window() : nullptr, title, documentsFolder().value_or(QString()),
        title + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog->setObjectName(QStringLiteral("filePicker"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Told once, whichever way the dialog ends.
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(chosen));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& path) {
      if (auto run = std::exchange(*answer, nullptr)) run(path);
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [answer] {
      if (auto run = std::exchange(*answer, nullptr)) run(std::nullopt);
    });
    dialog->open();
  }
};

}  // namespace

FilePicker& filePicker(Services& services) {
  static SystemFilePicker system;
  FilePicker* provided = services.find<FilePicker>();
  return provided ? *provided : system;
}

void pickAndReadFile(
    QWidget* from, Services& services, const QString& title, const QStringList& extensions,
    std::function<void(const QString& path, std::optional<std::string> bytes)> use) {
  QPointer<QWidget> page(from);
  filePicker(services).pickFile(
      from, title, extensions, [page, use = std::move(use)](std::optional<QString> path) {
        // When the page has been destroyed or the user cancelled, no read starts and `use` never
        // runs.
        if (!page || !path) return;
        QtConcurrent::run([file = path->toStdString()] {
          return readFile(file);
        }).then(page.data(), [use, path = *path](const std::optional<std::string>& bytes) {
          use(path, bytes);
        });
      });
}

}  // namespace vk::ui
