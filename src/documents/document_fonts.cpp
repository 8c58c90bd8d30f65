#include "documents/document_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <mutex>

#include "core/base/text.h"
#include "core/i18n/i18n.h"
#include "platform/assets.h"

namespace vk::pdf {
namespace {

// Where the program looks for its assets, or, for programs run from the build tree (the command
// line, tests, benchmarks) that live below it, the build tree's own assets folder.
QString fontPath(const char* file) {
  const QString path = QString::fromStdString(assetPath(file));
#ifdef VK_BUILD_ASSETS
  if (!QFileInfo::exists(path)) return QStringLiteral(VK_BUILD_ASSETS "/") + QLatin1String(file);
#endif
  return path;
}

DocumentFonts loadFonts() {
  DocumentFonts fonts;
  for (const char* file : {kRegularFontFile, kBoldFontFile, kDevanagariFontFile}) {
    const QString path = fontPath(file);
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
      fonts.error = replaceAll(t("The document font {file} could not be loaded"), "{file}",
                               path.toStdString());
      fonts.families.clear();
      return fonts;
    }
    if (!fonts.families.contains(families.front())) fonts.families.append(families.front());
  }
  return fonts;
}

}  // namespace

QFont DocumentFonts::font(double points, bool bold) const {
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(points);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  // Advances as the font designs them, so measuring and drawing agree at every size.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

const DocumentFonts& documentFonts() {
  static std::once_flag once;
  static DocumentFonts fonts;
  std::call_once(once, [] { fonts = loadFonts(); });
  return fonts;
}

}  // namespace vk::pdf
