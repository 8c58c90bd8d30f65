// Translation: every text is written in English where it is used and looked up here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/observers.h"

namespace vk {

class Prefs;

struct Language {
  std::string_view code;
  std::string_view nativeName;
  std::string_view shortLabel;
};

// The 17 languages in the order every language list shows them.
std::span<const Language> languages();
bool isLanguage(std::string_view code);
// The short label of a code, "EN" for a code outside the table.
std::string_view shortLabelOf(std::string_view code);

// The catalogue and the current language. The application owns one and makes it active.
class Translator {
 public:
  // Builds the catalogue from the text of the translation asset; anything but an object of
  // objects leaves it empty. Then takes the language stored under "app_lang", when valid.
  void init(std::string_view catalogJson, Prefs* prefs);

  const std::string& lang() const { return lang_; }
  // Told after every change of the language.
  Observers& langChanged() { return langChanged_; }
  // A code outside the table selects English; the choice is stored under "app_lang".
  void setLang(std::string_view code);

  std::string translate(std::string_view text) const;

 private:
  using Catalog = std::unordered_map<std::string, std::unordered_map<std::string, std::string>>;
  Catalog catalog_;
  std::string lang_ = "en";
  Prefs* prefs_ = nullptr;
  Observers langChanged_;
};

// The translator that t() and the functions below use; none means English throughout.
void setActiveTranslator(Translator* translator);
Translator* activeTranslator();

// Reads the asset file and the stored language into the active translator.
void initI18n(const std::string& assetPath, Prefs* prefs);
std::string t(std::string_view text);
std::string appLang();
void setLang(std::string_view code);

// The 27 document labels, each to what a PDF shows for it: translated for languages written in
// Latin or Devanagari script (the scripts of the document fonts), English for the others.
std::vector<std::pair<std::string, std::string>> pdfLabels();

}  // namespace vk
