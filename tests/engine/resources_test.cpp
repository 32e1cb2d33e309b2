#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() : assets_(test::MakeTempDir("assets")), engine_(test::HeadlessConfig(assets_)) {
    test::WritePng(assets_ / "Rings" / "Ring_13.png", 24, 12, [](int x, int) {
      return test::Rgba{static_cast<std::uint8_t>(x < 12 ? 255 : 0), 0, 0, 255};
    });
    test::WriteWav(assets_ / "Sounds" / "pop.wav", 2205);
    std::filesystem::create_directories(assets_ / "Level");
    std::ofstream(assets_ / "Level" / "level_1.json") << R"({"width": 20})";
    std::ofstream(assets_ / "Level" / "broken.json") << R"({"width": )";
    std::ofstream(assets_ / "Sounds" / "noise.wav") << "not a wav file";
  }
  Resources& resources() { return engine_.resources(); }

  std::filesystem::path assets_;
  Engine engine_;
};

TEST_F(ResourcesTest, SpriteLoadsByPathWithoutExtensionAndIsCached) {
  auto sprite = resources().LoadSprite("Rings/Ring_13");
  ASSERT_TRUE(sprite.has_value());
  EXPECT_EQ(sprite->rect, (PixelRect{0, 0, 24, 12}));
  EXPECT_FLOAT_EQ(sprite->sizeUnits().x, 2.0f);
  EXPECT_EQ(resources().LoadSprite("Rings/Ring_13.png")->texture, sprite->texture);
}

TEST_F(ResourcesTest, SheetRectangleGivesASpriteOnlyInsideTheSheet) {
  auto right = resources().LoadSprite("Rings/Ring_13", {12, 0, 12, 12}, {0.0f, 1.0f});
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->rect, (PixelRect{12, 0, 12, 12}));
  EXPECT_EQ(right->pivot, (Vec2{0.0f, 1.0f}));
  EXPECT_FALSE(resources().LoadSprite("Rings/Ring_13", {13, 0, 12, 12}).has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/Ring_13", {0, 0, 0, 12}).has_value());
}

TEST_F(ResourcesTest, AbsentOrEscapingPathsReadAsNothing) {
  const char* bad[] = {"Rings/Ring_99", "",
                       "/etc/passwd",   "../assets/Rings/Ring_13",
                       "Rings/../../x", "Rings\\Ring_13"};
  for (const char* path : bad) {
    EXPECT_FALSE(resources().LoadSprite(path).has_value()) << path;
    EXPECT_EQ(resources().LoadJson(path), nullptr) << path;
    EXPECT_EQ(resources().LoadClip(path), nullptr) << path;
  }
}

TEST_F(ResourcesTest, CorruptPngReadsAsNothing) {
  std::ofstream(assets_ / "Rings" / "broken.png") << "not a png";
  EXPECT_FALSE(resources().LoadSprite("Rings/broken").has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/broken", {0, 0, 1, 1}).has_value());
}

TEST_F(ResourcesTest, JsonAssetParsesAndBrokenJsonReadsAsNothing) {
  const nlohmann::json* level = resources().LoadJson("Level/level_1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->at("width"), 20);
  EXPECT_EQ(resources().LoadJson("Level/broken"), nullptr);
}

TEST_F(ResourcesTest, WavClipExistsEvenWhenSilentAndKnowsItsLength) {
  ASSERT_FALSE(engine_.audio().open());
  const AudioClip* clip = resources().LoadClip("Sounds/pop");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->seconds(), 0.1, 1e-6);
  EXPECT_EQ(resources().LoadClip("Sounds/noise"), nullptr);
}

void AppendZeros(const std::filesystem::path& file, std::size_t count) {
  std::ofstream(file, std::ios::binary | std::ios::app) << std::string(count, '\0');
}

TEST_F(ResourcesTest, AssetsLargerThanTheirCapReadAsNothingAndSayWhy) {
  // Valid files, each padded past its cap: only the size refuses them.
  test::WritePng(assets_ / "Rings" / "huge.png", 2, 2, [](int, int) { return test::Rgba{}; });
  AppendZeros(assets_ / "Rings" / "huge.png", Resources::kMaxImageBytes);
  test::WriteWav(assets_ / "Sounds" / "huge.wav", 2205);
  AppendZeros(assets_ / "Sounds" / "huge.wav", Resources::kMaxClipBytes);
  std::ofstream(assets_ / "Level" / "huge.json")
      << R"({"width": 20})" << std::string(Resources::kMaxJsonBytes, ' ');
  EXPECT_FALSE(resources().LoadSprite("Rings/huge").has_value());
  EXPECT_EQ(resources().LoadClip("Sounds/huge"), nullptr);
  EXPECT_EQ(resources().LoadJson("Level/huge"), nullptr);
  const std::string log = test::ReadFile(Log::FilePath());
  for (const char* file :
       {"huge.png: larger than", "huge.wav: larger than", "huge.json: larger than"})
    EXPECT_NE(log.find(file), std::string::npos) << file << " in " << log;
}

TEST_F(ResourcesTest, JsonNestedDeeperThanSixtyFourLevelsReadsAsNothing) {
  std::ofstream(assets_ / "Level" / "deep.json") << std::string(10u << 20, '[');
  std::ofstream(assets_ / "Level" / "nested.json") << std::string(64, '[') << std::string(64, ']');
  EXPECT_EQ(resources().LoadJson("Level/deep"), nullptr);
  EXPECT_NE(resources().LoadJson("Level/nested"), nullptr);
  const std::string log = test::ReadFile(Log::FilePath());
  EXPECT_NE(log.find("deep.json is not valid JSON (nested deeper than 64 levels)"),
            std::string::npos)
      << log;
}

TEST_F(ResourcesTest, SolidSpriteIsOneWhiteUnit) {
  Sprite solid = resources().SolidSprite();
  EXPECT_EQ(solid.sizeUnits(), (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(resources().SolidSprite().texture, solid.texture);
}

}  // namespace
}  // namespace kolo::engine
