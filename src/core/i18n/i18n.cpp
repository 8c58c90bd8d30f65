/*
 * Holds the language table, the translation catalogue and the current language, and sends every
 * lookup through the one active translator the application sets. initI18n reads the asset file
 * into that translator's init, which builds the catalogue and restores the stored language.
 * setLang changes the language and stores it. t() translates through the catalogue and falls back
 * to the English text. With no active translator the free functions answer in English and change
 * nothing.
 */
#include "core/i18n/i18n.h"

#include <array>
#include <fstream>
#include <sstream>

#include "core/base/json.h"
#include "core/ports/prefs.h"

namespace vk {
namespace {

constexpr std::array<Language, 17> kLanguages{{
    {"en", "English", "EN"},
    {"hi", "हिंदी", "हिं"},
    {"mr", "मराठी", "मरा"},
    {"bn", "বাংলা", "বাং"},
    {"te", "తెలుగు", "తెలు"},
    {"ta", "தமிழ்", "தமி"},
    {"gu", "ગુજરાતી", "ગુજ"},
    {"kn", "ಕನ್ನಡ", "ಕನ್"},
    {"ml", "മലയാളം", "മല"},
    {"pa", "ਪੰਜਾਬੀ", "ਪੰ"},
    {"or", "ଓଡ଼ିଆ", "ଓଡ଼ି"},
    {"as", "অসমীয়া", "অস"},
    {"ne", "नेपाली", "ने"},
    {"sa", "संस्कृतम्", "सं"},
    {"mai", "मैथिली", "मै"},
    {"kok", "कोंकणी", "कों"},
    {"doi", "डोगरी", "डो"},
}};

// The English texts of the PDF labels, which are also the catalogue keys; pdfLabels keeps their
// order.
constexpr std::array<std::string_view, 27> kPdfLabels{"Account statement",
                                                      "Opening balance",
                                                      "Date",
                                                      "Details",
                                                      "You gave",
                                                      "You got",
                                                      "Balance",
                                                      "Amount due",
                                                      "Advance",
                                                      "Account fully settled. Thank you!",
                                                      "Pay by UPI",
                                                      "Khata report",
                                                      "You'll get",
                                                      "You'll give",
                                                      "Collected",
                                                      "Receivables by age (days)",
                                                      "Balances",
                                                      "Name",
                                                      "Phone",
                                                      "Type",
                                                      "Cashbook",
                                                      "Cash in",
                                                      "Cash out",
                                                      "Cash in hand",
                                                      "customer",
                                                      "supplier",
                                                      "personal"};

constexpr std::array<std::string_view, 8> kDocumentScriptLanguages{"en", "hi",  "mr",  "ne",
                                                                   "sa", "mai", "kok", "doi"};

const std::string kAppLangKey = "app_lang";

// A function-local static, so the pointer is null before any caller reaches it; the returned
// reference lets setActiveTranslator overwrite it.
Translator*& active() {
  static Translator* translator = nullptr;
  return translator;
}

}  // namespace

std::span<const Language> languages() {
  return kLanguages;
}

bool isLanguage(std::string_view code) {
  for (const Language& l : kLanguages)
    if (l.code == code) return true;
  return false;
}

std::string_view shortLabelOf(std::string_view code) {
  for (const Language& l : kLanguages)
    if (l.code == code) return l.shortLabel;
  return "EN";
}

void Translator::init(std::string_view catalogJson, Prefs* prefs) {
  prefs_ = prefs;
  // Cleared first, so a second init replaces the catalogue instead of merging into it.
  catalog_.clear();
  const auto root = parseJson(catalogJson);
  const Object* languagesObject = root ? root->object() : nullptr;
  bool wellFormed = languagesObject != nullptr;
  if (wellFormed) {
    for (const Member& language : *languagesObject) {
      const Object* texts = language.value.object();
      if (!texts) {
        // One language that is not an object empties the whole catalogue, including the languages
        // already read.
        wellFormed = false;
        break;
      }
      auto& map = catalog_[std::string(language.key.name())];
      // A key repeated within a language keeps its last text.
      for (const Member& text : *texts) map[std::string(text.key.name())] = text.value.text();
    }
  }
  if (!wellFormed) catalog_.clear();

  if (prefs_) {
    const auto stored = prefs_->text(kAppLangKey);
    // A stored code outside the table is ignored, and the current language stays.
    if (stored && isLanguage(*stored)) lang_ = *stored;
  }
  // Observers are told only after both the catalogue and the language are in place.
  langChanged_.notify();
}

void Translator::setLang(std::string_view code) {
  lang_ = isLanguage(code) ? std::string(code) : "en";
  langChanged_.notify();
  // What is stored is the language chosen, so an unknown code is stored as "en".
  if (prefs_) prefs_->setText(kAppLangKey, lang_);
}

std::string Translator::translate(std::string_view text) const {
  // English texts are the keys, so English needs no lookup; a language without a catalogue, or a
  // text without a translation, shows the English.
  if (lang_ == "en" || text.empty()) return std::string(text);
  const auto language = catalog_.find(lang_);
  if (language == catalog_.end()) return std::string(text);
  const auto found = language->second.find(std::string(text));
  return found == language->second.end() ? std::string(text) : found->second;
}

void setActiveTranslator(Translator* translator) {
  active() = translator;
}
Translator* activeTranslator() {
  return active();
}

void initI18n(const std::string& assetPath, Prefs* prefs) {
  if (!active()) return;
  std::ifstream in(assetPath, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened leaves the text empty; init still runs and still reads the stored
  // language.
  if (in) text << in.rdbuf();
  active()->init(text.str(), prefs);
}

std::string t(std::string_view text) {
  return active() ? active()->translate(text) : std::string(text);
}

std::string appLang() {
  return active() ? active()->lang() : "en";
}

void setLang(std::string_view code) {
  if (active()) active()->setLang(code);
}

std::vector<std::pair<std::string, std::string>> pdfLabels() {
  bool documentScript = false;
  const std::string lang = appLang();
  // English is in the list, and there t() returns each label unchanged anyway.
  for (std::string_view code : kDocumentScriptLanguages) documentScript |= code == lang;
  std::vector<std::pair<std::string, std::string>> labels;
  labels.reserve(kPdfLabels.size());
  for (std::string_view label : kPdfLabels)
    labels.emplace_back(std::string(label), documentScript ? t(label) : std::string(label));
  return labels;
}

}  // namespace vk
