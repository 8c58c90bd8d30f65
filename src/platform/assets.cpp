/*
 * Finds the path of a file shipped with the program. An environment variable, when set, decides
 * the folder outright. Otherwise three folders relative to the executable are tried in order, and
 * the first that holds the file wins.
 */
#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vk {

std::string assetPath(std::string_view relative) {
  const QString name = QString::fromUtf8(relative.data(), qsizetype(relative.size()));
  const QString fromEnvironment = qEnvironmentVariable("VANTRO_ASSETS");
  // The variable wins even when the file is absent there; no existence check is made.
  if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).filePath(name).toStdString();

  // Beside the program in the build tree and in a portable folder; under share/ when installed.
  const QDir exeDir(QCoreApplication::applicationDirPath());
  const QStringList candidates{exeDir.filePath(QStringLiteral("assets")),
                               exeDir.filePath(QStringLiteral("../assets")),
                               exeDir.filePath(QStringLiteral("../share/vantro-kuvi/assets"))};
  for (const QString& folder : candidates) {
    const QString path = QDir(folder).filePath(name);
    // cleanPath collapses the ".." parts so callers get a plain path.
    if (QFileInfo::exists(path)) return QDir::cleanPath(path).toStdString();
  }
  // When no candidate holds the file, the path under the first folder is returned.
  return QDir::cleanPath(QDir(candidates.front()).filePath(name)).toStdString();
}

}  // namespace vk
