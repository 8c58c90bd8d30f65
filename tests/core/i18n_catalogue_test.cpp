// Every text the program passes to the translation lookup as a literal has a Hindi translation
// in the catalogue that ships with it, and every translation keeps the placeholders of its key.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "core/base/files.h"
#include "core/base/json.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// The literal texts of t("...") and tq("...") calls, adjacent literals joined.
std::set<std::string> literalTexts() {
  static const std::regex call(R"re(\bt[q]?\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  std::set<std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(VANTRO_SOURCE_DIR "/src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string code = readFile(entry.path().string()).value_or("");
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
      std::string text;
      const std::string literals = (*it)[1];
      for (std::sregex_iterator l(literals.begin(), literals.end(), literal); l != end; ++l)
        text += (*l)[1];
      texts.insert(text);
    }
  }
  return texts;
}

std::set<std::string> placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[a-z_]+\})");
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
    found.insert(it->str());
  return found;
}

TEST(Catalogue, HindiCoversEveryTextAndKeepsPlaceholders) {
  const auto catalogue = parseJson(readFile(VANTRO_SOURCE_DIR "/assets/i18n.json").value_or(""));
  ASSERT_TRUE(catalogue && catalogue->object());
  const Value* hindi = catalogue->object()->find("hi");
  ASSERT_TRUE(hindi && hindi->object());

  const auto texts = literalTexts();
  EXPECT_GT(texts.size(), 10u);  // the scan found the program's texts at all
  for (const std::string& text : texts)
    EXPECT_TRUE(hindi->object()->contains(Key(text))) << "no Hindi for: " << text;
  for (const auto& [language, entries] : *catalogue->object())
    for (const Member& m : *entries.object())
      EXPECT_EQ(placeholders(std::string(m.key.name())), placeholders(m.value.text()))
          << language.name() << ": " << m.key.name();
}

}  // namespace
}  // namespace vk
