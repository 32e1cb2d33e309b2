/*
 * Checks which font file the engine settles on by default, by family name and by file path. The
 * result depends on the fonts installed, so the expected files come from FontLibrary::Match, not
 * from fixed paths.
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kolo::engine
