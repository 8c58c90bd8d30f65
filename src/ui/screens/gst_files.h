// The GST desk's files: the portal files handed to the user (saved in the documents folder and
// opened, as every saved file is), and the choice of a portal's result file to read back.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vk::ui {

class Services;

// Chooses one file to read. The program uses the system's file dialog; tests provide their own
// with services.provide<FilePicker>(&picker).
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // Asks for one file whose name ends in one of the extensions ("json"); `chosen` runs with its
  // path, or with none when the user cancelled. Never blocks the event loop.
  virtual void pickFile(QWidget* from, const QString& title, const QStringList& extensions,
                        std::function<void(std::optional<QString>)> chosen) = 0;
};

// The provided picker, else the system's file dialog.
FilePicker& filePicker(Services& services);

// Saves the bytes under the name and opens the file; a notice tells where it went, or that it
// could not be saved.
void savePortalFile(QWidget* from, const std::string& bytes, const std::string& fileName);

// Problems that keep a bill's file back, as a dialog "Fix these first" with each as "• " + text.
void showFixFirst(QWidget* from, const std::vector<std::string>& problems);

}  // namespace vk::ui
