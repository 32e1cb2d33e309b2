#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/font_library.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

TEST(FontLibrary, DefaultFontIsFoundThroughFontconfigAndOpens) {
  Engine engine(test::HeadlessConfig(test::MakeTempDir("font")));
  const auto& file = engine.fonts().file();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_NE(engine.fonts().Get(14), nullptr);
  // The same size must give the same pointer, so an opened font is reused.
  EXPECT_EQ(engine.fonts().Get(14), engine.fonts().Get(14));
}

TEST(FontLibrary, SettingNamesAnotherFamilyOrAFile) {
  const auto defaultFile = FontLibrary::Match("DejaVu Sans");
  const auto otherFile = FontLibrary::Match("DejaVu Sans Mono");
  ASSERT_FALSE(defaultFile.empty());
  // fontconfig answers every name with some font, so only a different answer tells
  // that the setting was heard.
  if (otherFile == defaultFile) GTEST_SKIP() << "only one font family installed";
  EngineConfig byFamily = test::HeadlessConfig(test::MakeTempDir("font"));
  byFamily.font = "DejaVu Sans Mono";
  {
    Engine engine(byFamily);
    EXPECT_EQ(engine.fonts().file(), otherFile);
  }
  // Copied from byFamily, so the font setting alone differs, now holding a path.
  EngineConfig byFile = byFamily;
  byFile.font = otherFile.string();
  Engine engine(byFile);
  EXPECT_EQ(engine.fonts().file(), otherFile);
  EXPECT_NE(engine.fonts().Get(12), nullptr);
}

// The assets name the font: the first of their files that is there is opened as it
// stands; a relative one is under the assets folder; with none there, their family
// through fontconfig. A setting still wins over the assets.
TEST(FontLibrary, TheAssetsNameTheFileAndTheFamilyIsTheFallback) {
  const auto mono = FontLibrary::Match("DejaVu Sans Mono");
  ASSERT_FALSE(mono.empty());
  const auto folder = test::MakeTempDir("font-assets");
  std::filesystem::create_directories(folder / "Fonts");
  std::filesystem::copy_file(mono, folder / "Fonts" / "ui.ttf");
  nlohmann::json named = {{"files", {"/no/such/font.ttf", mono.string()}},
                          {"family", "DejaVu Sans"}};
  EXPECT_EQ(FontLibrary("", &named, folder).file(), mono);
  nlohmann::json relative = {{"files", {"Fonts/ui.ttf"}}};
  EXPECT_EQ(FontLibrary("", &relative, folder).file(), folder / "Fonts" / "ui.ttf");
  nlohmann::json missing = {{"files", {"/no/such/font.ttf"}}, {"family", "DejaVu Sans Mono"}};
  EXPECT_EQ(FontLibrary("", &missing, folder).file(), mono);
  EXPECT_EQ(FontLibrary("DejaVu Sans", &named, folder).file(), FontLibrary::Match("DejaVu Sans"));
}

// The shipped assets name the file fontconfig would find for their family, so the text
// looks the same whichever way the font is found.
TEST(FontLibrary, TheShippedAssetsNameTheFontTheirFamilyFinds) {
  Engine engine(test::HeadlessConfig(KOLO_ASSETS_DIR));
  EXPECT_EQ(engine.fonts().file(), FontLibrary::Match("DejaVu Sans"));
}

}  // namespace
}  // namespace kolo::engine
