/*
 * Tests the translator against a small inline catalogue and an in-memory preference store. The
 * fixture installs its translator as the active one, so the free functions t, setLang and appLang
 * act on it. The tests cover English fallback, storing and restoring the chosen code, broken
 * catalogues, the labels used in PDF documents and the fixed language table.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/i18n/i18n.h"
#include "core/ports/prefs.h"

namespace vk {
namespace {

// Keeps text preferences in a map so tests can read and seed app_lang directly. Integers are never
// stored. remove reports whether the key existed.
class MemoryPrefs : public Prefs {
 public:
  std::optional<std::string> text(std::string_view key) override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::int64_t> integer(std::string_view) override { return std::nullopt; }
  bool setText(std::string_view key, std::string_view value) override {
    texts[std::string(key)] = value;
    return true;
  }
  bool setInteger(std::string_view, std::int64_t) override { return false; }
  bool remove(std::string_view key) override { return texts.erase(std::string(key)) > 0; }
  std::map<std::string, std::string> texts;
};

// The "en" block must never be read. Hindi holds a numeric value to show non-text entries being
// turned to text. Marathi and Bengali hold the same key for the label test.
constexpr const char* kCatalog =
    R"({"en":{"Balance":"Not used"},"hi":{"Balance":"बकाया","You gave":"आपने दिए","Count":5},)"
    R"("mr":{"You gave":"तुम्ही दिले"},"bn":{"You gave":"আপনি দিলেন"}})";

class Languages : public ::testing::Test {
 protected:
  void SetUp() override { setActiveTranslator(&translator); }
  // Clears the active translator so no later test reaches this fixture's member after it is
  // destroyed.
  void TearDown() override { setActiveTranslator(nullptr); }
  Translator translator;
  MemoryPrefs prefs;
};

TEST_F(Languages, TranslationFallsBackToTheEnglishText) {
  translator.init(kCatalog, &prefs);
  EXPECT_EQ(appLang(), "en");
  EXPECT_EQ(t("Balance"), "Balance");  // English never reads the catalogue
  setLang("hi");
  EXPECT_EQ(t("Balance"), "बकाया");
  EXPECT_EQ(t("Count"), "5");
  // Keys missing from the chosen language come back as the English text itself, the empty text
  // included.
  EXPECT_EQ(t("Missing text"), "Missing text");
  EXPECT_EQ(t(""), "");
  setLang("ta");  // a language the catalogue does not hold
  EXPECT_EQ(t("Balance"), "Balance");
}

TEST_F(Languages, TheChoiceIsStoredAndOnlyKnownCodesCount) {
  translator.init(kCatalog, &prefs);
  int changes = 0;
  translator.langChanged().subscribe([&] { ++changes; });
  // A known code is stored as chosen. An unknown one resets the language to English and stores
  // "en". Both calls fire langChanged, giving 2.
  setLang("mai");
  EXPECT_EQ(prefs.texts["app_lang"], "mai");
  setLang("xx");
  EXPECT_EQ(appLang(), "en");
  EXPECT_EQ(prefs.texts["app_lang"], "en");
  EXPECT_EQ(changes, 2);

  // A fresh translator reads app_lang at init: the unknown "fr" gives English and the known "kok"
  // is kept.
  for (const auto& [stored, expected] :
       std::map<std::string, std::string>{{"fr", "en"}, {"kok", "kok"}}) {
    prefs.texts["app_lang"] = stored;
    Translator next;
    next.init(kCatalog, &prefs);
    EXPECT_EQ(next.lang(), expected) << stored;
  }
}

TEST_F(Languages, ABrokenCatalogueGivesEnglishEverywhere) {
  // Empty text, an array, non-object language blocks and truncated JSON all leave translate
  // returning its key. No preference store is needed for this.
  for (const char* broken : {"", "[]", R"({"hi":"text"})", R"({"hi":{"a":"b"},"mr":[1]})", "{"}) {
    Translator next;
    next.init(broken, nullptr);
    next.setLang("hi");
    EXPECT_EQ(next.translate("a"), "a") << broken;
  }
}

TEST_F(Languages, DocumentLabelsFollowTheScriptOfTheFonts) {
  translator.init(kCatalog, &prefs);
  auto labelFor = [](const std::string& label) {
    for (const auto& [english, shown] : pdfLabels())
      if (english == label) return shown;
    return std::string("missing");
  };
  EXPECT_EQ(pdfLabels().size(), 27u);
  EXPECT_EQ(pdfLabels().front().first, "Account statement");
  EXPECT_EQ(pdfLabels().back().first, "personal");
  // Bengali has a catalogue entry yet its label stays English. Marathi and Hindi labels are
  // translated.
  setLang("bn");
  EXPECT_EQ(labelFor("You gave"), "You gave");
  setLang("mr");
  EXPECT_EQ(labelFor("You gave"), "तुम्ही दिले");
  setLang("hi");
  EXPECT_EQ(labelFor("Balance"), "बकाया");
}

TEST(LanguageTable, SeventeenInOrderWithShortLabels) {
  ASSERT_EQ(languages().size(), 17u);
  EXPECT_EQ(languages()[0].code, "en");
  EXPECT_EQ(languages()[16].code, "doi");
  EXPECT_EQ(shortLabelOf("hi"), "हिं");
  // An unknown code gets the short label "EN". isLanguage is case-sensitive.
  EXPECT_EQ(shortLabelOf("zz"), "EN");
  EXPECT_TRUE(isLanguage("kok"));
  EXPECT_FALSE(isLanguage("EN"));
}

}  // namespace
}  // namespace vk
