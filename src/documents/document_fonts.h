// The fonts of every document: Roboto Regular and Bold, with Noto Sans Devanagari for the
// characters Roboto lacks. Read from the application's assets the first time a document asks.
#pragma once

#include <QFont>
#include <QStringList>
#include <string>

namespace vk::pdf {

// The three font files, as the assets hold them.
inline constexpr const char* kRegularFontFile = "fonts/Roboto-Regular.ttf";
inline constexpr const char* kBoldFontFile = "fonts/Roboto-Bold.ttf";
inline constexpr const char* kDevanagariFontFile = "fonts/NotoSansDevanagari-Regular.ttf";

struct DocumentFonts {
  QStringList families;  // Roboto first, then the fallback
  std::string error;     // why a font file could not be loaded; empty when all three were

  QFont font(double points, bool bold) const;
};

// Registers the font files with Qt once per run and keeps the outcome. Needs a QGuiApplication.
// The application calls it once on the GUI thread before it renders documents in the
// background, so that fonts are never registered from a worker thread.
const DocumentFonts& documentFonts();

}  // namespace vk::pdf
