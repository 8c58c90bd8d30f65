// Files the application saves for the user: written whole or not at all, then opened.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <optional>

namespace vk {

struct SavedFile {
  QString path;   // the file written
  QString error;  // empty when it was written
  bool ok() const { return error.isEmpty(); }
};

// Writes the bytes to the path off the event loop, making the missing folders above it. The
// bytes go to a file beside it first, flushed to disk, and then replace the file at once, so a
// failure never leaves half a file under the real name.
QFuture<SavedFile> writeFile(const QString& path, const QByteArray& bytes);

// The folder documents are saved in: "Vantro Kuvi" in the user's documents folder, with the
// system's path separator. None when the system names no documents folder.
std::optional<QString> documentsFolder();

// A file name safe to save under: separators, characters no file system takes and control
// characters become "-", so a bill number such as INV/24-25/7 names one file in the folder.
QString safeFileName(const QString& name);

// Saves the bytes under the name in the documents folder (replacing a file of that name) and
// asks the system to open the file with its usual application. Gives the file's full path once
// the request to open it was made, none when saving or the request failed.
QFuture<std::optional<QString>> shareFile(const QByteArray& bytes, const QString& name);

}  // namespace vk
