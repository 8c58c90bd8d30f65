// Choosing one file to read (a backup, a customer list, a portal's results): the system's open
// dialog, or a picker the tests provide with services.provide<FilePicker>(&picker).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vk::ui {

class Services;

class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // Asks for one file whose name ends in one of the extensions ("json", without the dot);
  // `chosen` runs later with its path, or with none when the user cancelled. Never blocks the
  // event loop.
  virtual void pickFile(QWidget* from, const QString& title, const QStringList& extensions,
                        std::function<void(std::optional<QString>)> chosen) = 0;
};

// The provided picker, else the system's open dialog, which starts in the folder the program
// saves its files in.
FilePicker& filePicker(Services& services);

// Picks a file and reads it off the event loop. `use` runs on the window's thread, while `from`
// still exists, with the path and the bytes (none when the file could not be read); nothing runs
// when the user cancelled.
void pickAndReadFile(
    QWidget* from, Services& services, const QString& title, const QStringList& extensions,
    std::function<void(const QString& path, std::optional<std::string> bytes)> use);

}  // namespace vk::ui
