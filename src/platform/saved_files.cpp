/*
 * Writes files on a QtConcurrent worker and makes names usable on common file systems. It shares a
 * file by saving it in a folder under Documents, then asks the desktop to open it back on the
 * event loop's thread.
 */
#include "platform/saved_files.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "core/base/files.h"

namespace vk {
namespace {

constexpr auto kFolderName = "Vantro Kuvi";

SavedFile writeNow(const QString& path, const QByteArray& bytes) {
  const QString parent = QFileInfo(path).absolutePath();
  // The folder is made on demand; mkpath also succeeds when it already exists.
  if (!QDir().mkpath(parent))
    return {path, QStringLiteral("cannot make the folder %1").arg(parent)};
  // The path goes in with forward slashes, and the reason returned is put into the result as it
  // stands.
  const std::string reason = writeFileAtomically(QDir::fromNativeSeparators(path).toStdString(),
                                                 {bytes.constData(), std::size_t(bytes.size())});
  return {path, QString::fromStdString(reason)};
}

}  // namespace

QFuture<SavedFile> writeFile(const QString& path, const QByteArray& bytes) {
  return QtConcurrent::run(writeNow, path, bytes);
}

std::optional<QString> documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(documents + QLatin1Char('/') + QLatin1String(kFolderName));
}

QString safeFileName(const QString& name) {
  QString safe;
  safe.reserve(name.size());
  for (const QChar c : name)
    safe += (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) ? QChar(u'-') : c;
  safe = safe.trimmed();
  // Windows drops trailing dots and blanks; "." and ".." are no file names at all.
  while (safe.endsWith(u'.') || safe.endsWith(u' ')) safe.chop(1);
  // A name left empty, such as "..", which loses both dots, becomes "file".
  return safe.isEmpty() ? QStringLiteral("file") : safe;
}

QFuture<std::optional<QString>> shareFile(const QByteArray& bytes, const QString& name) {
  const auto folder = documentsFolder();
  // Without a Documents folder nothing is written and the future holds no path.
  if (!folder) return QtFuture::makeReadyFuture(std::optional<QString>());
  const QString path = *folder + QDir::separator() + safeFileName(name);
  // Opening the file is a request to the desktop, made from the event loop's thread.
  return writeFile(path, bytes)
      .then(QCoreApplication::instance(),
            [](const SavedFile& saved) -> std::optional<QString> {
              if (!saved.ok()) return std::nullopt;
              // A file saved but not opened still gives no path, though it stays on disk.
              if (!QDesktopServices::openUrl(QUrl::fromLocalFile(saved.path))) return std::nullopt;
              return saved.path;
            })
      .onCanceled([] { return std::optional<QString>(); });
}

}  // namespace vk
