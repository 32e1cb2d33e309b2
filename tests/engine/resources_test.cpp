/*
 * Loads good, broken, oversized and misplaced assets from a temporary folder through the engine's
 * Resources. The fixture writes a small set of files before the engine starts, and tests add their
 * own and then ask for them by path. Whatever can't be used reads as nothing: an empty optional
 * for a sprite, a null pointer for JSON or a clip. Several tests also read the log file
 * afterwards, since the refusal must say which file was at fault and why.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // A sheet of two 12 x 12 squares side by side, so that a test can take the right half as a
    // sprite of its own.
    test::WritePng(assets_ / "Rings" / "Ring_13.png", 24, 12, [](int x, int) {
      return test::Rgba{static_cast<std::uint8_t>(x < 12 ? 255 : 0), 0, 0, 255};
    });
    test::WriteWav(assets_ / "Sounds" / "pop.wav", 2205);
    std::filesystem::create_directories(assets_ / "Level");
    std::ofstream(assets_ / "Level" / "level_1.json") << R"({"width": 20})";
    // Cut off after the colon, so it's a file that exists but doesn't parse.
    std::ofstream(assets_ / "Level" / "broken.json") << R"({"width": )";
    std::ofstream(assets_ / "Sounds" / "noise.wav") << "not a wav file";
  }
  Resources& resources() { return engine_.resources(); }

  // The engine is given this folder when it is built, so it must be declared before engine_.
  std::filesystem::path assets_;
  Engine engine_;
};

TEST_F(ResourcesTest, SpriteLoadsByPathWithoutExtensionAndIsCached) {
  auto sprite = resources().LoadSprite("Rings/Ring_13");
  ASSERT_TRUE(sprite.has_value());
  EXPECT_EQ(sprite->rect, (PixelRect{0, 0, 24, 12}));
  // 24 pixels at 12 pixels a unit are 2 units.
  EXPECT_FLOAT_EQ(sprite->sizeUnits().x, 2.0f);
  // The path with its extension must lead to the same texture as the one without, not to a second
  // copy.
  EXPECT_EQ(resources().LoadSprite("Rings/Ring_13.png")->texture, sprite->texture);
}

TEST_F(ResourcesTest, SheetRectangleGivesASpriteOnlyInsideTheSheet) {
  auto right = resources().LoadSprite("Rings/Ring_13", {12, 0, 12, 12}, {0.0f, 1.0f});
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->rect, (PixelRect{12, 0, 12, 12}));
  EXPECT_EQ(right->pivot, (Vec2{0.0f, 1.0f}));
  // 13 + 12 = 25 is one pixel more than the sheet's width of 24. The line after it tries a
  // rectangle that lies inside the sheet but has no width.
  EXPECT_FALSE(resources().LoadSprite("Rings/Ring_13", {13, 0, 12, 12}).has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/Ring_13", {0, 0, 0, 12}).has_value());
}

TEST_F(ResourcesTest, AbsentOrEscapingPathsReadAsNothing) {
  // A missing file, an empty path, an absolute path, ".." at the start and in the middle, and a
  // backslash as separator. The list goes through all three loaders, so the rule on paths has to
  // hold for each of them.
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
  // Written once the engine is running: the folder's contents are not fixed at the start.
  std::ofstream(assets_ / "Rings" / "broken.png") << "not a png";
  EXPECT_FALSE(resources().LoadSprite("Rings/broken").has_value());
  // A rectangle of one pixel would fit in any picture, so only the broken file can be the reason
  // for the refusal.
  EXPECT_FALSE(resources().LoadSprite("Rings/broken", {0, 0, 1, 1}).has_value());
  EXPECT_NE(test::ReadFile(Log::FilePath()).find("broken.png: not a PNG picture"),
            std::string::npos);
}

TEST_F(ResourcesTest, JsonAssetParsesAndBrokenJsonReadsAsNothing) {
  const nlohmann::json* level = resources().LoadJson("Level/level_1");
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->at("width"), 20);
  EXPECT_EQ(resources().LoadJson("Level/broken"), nullptr);
}

TEST_F(ResourcesTest, WavClipExistsEvenWhenSilentAndKnowsItsLength) {
  // Makes sure that no audio device is open. Loading and measuring a clip must not depend on one.
  ASSERT_FALSE(engine_.audio().open());
  const AudioClip* clip = resources().LoadClip("Sounds/pop");
  ASSERT_NE(clip, nullptr);
  // The file was written with 2205 samples; 0.1 seconds means 22050 of them a second.
  EXPECT_NEAR(clip->seconds(), 0.1, 1e-6);
  EXPECT_EQ(resources().LoadClip("Sounds/noise"), nullptr);
}

// Opened in append mode, so the file's own contents stay in front of the zeros.
void AppendZeros(const std::filesystem::path& file, std::size_t count) {
  std::ofstream(file, std::ios::binary | std::ios::app) << std::string(count, '\0');
}

TEST_F(ResourcesTest, AssetsLargerThanTheirCapReadAsNothingAndSayWhy) {
  // Valid files, each padded past its cap: only the size refuses them.
  test::WritePng(assets_ / "Rings" / "huge.png", 2, 2, [](int, int) { return test::Rgba{}; });
  AppendZeros(assets_ / "Rings" / "huge.png", Resources::kMaxImageBytes);
  test::WriteWav(assets_ / "Sounds" / "huge.wav", 2205);
  AppendZeros(assets_ / "Sounds" / "huge.wav", Resources::kMaxClipBytes);
  // Trailing spaces are legal in JSON, so this text would parse if its size were allowed.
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

TEST_F(ResourcesTest, AnAssetThatIsNotAFileReadsAsNothingAndSaysWhatItIs) {
  std::filesystem::create_directory(assets_ / "Rings" / "folder.png");
  // Opening a pipe to read normally waits for a writer, and none ever comes here. The loader has
  // to find out what the file is without getting stuck on it.
  ASSERT_EQ(::mkfifo((assets_ / "Rings" / "pipe.png").c_str(), 0600), 0);
  std::filesystem::create_directory(assets_ / "Level" / "folder.json");
  ASSERT_EQ(::mkfifo((assets_ / "Sounds" / "pipe.wav").c_str(), 0600), 0);
  // The device never runs out of bytes, so reading it to the end would not finish. The link is
  // followed: the log calls it a device, not a link.
  std::filesystem::create_symlink("/dev/zero", assets_ / "Level" / "device.json");
  EXPECT_FALSE(resources().LoadSprite("Rings/folder").has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/pipe").has_value());
  EXPECT_EQ(resources().LoadJson("Level/folder"), nullptr);
  EXPECT_EQ(resources().LoadJson("Level/device"), nullptr);
  EXPECT_EQ(resources().LoadClip("Sounds/pipe"), nullptr);
  const std::string log = test::ReadFile(Log::FilePath());
  for (const char* says :
       {"folder.png: a folder, not a regular file", "pipe.png: a pipe, not a regular file",
        "folder.json: a folder, not a regular file", "device.json: a device, not a regular file",
        "pipe.wav: a pipe, not a regular file"})
    EXPECT_NE(log.find(says), std::string::npos) << says << " in " << log;
}

TEST_F(ResourcesTest, APictureLargerThanASpriteNeedsIsRefusedFromItsHeaderAndSaysSo) {
  const auto plain = [](int, int) { return test::Rgba{1, 2, 3, 255}; };
  // One pixel over the limit in width and then in height, to show that each side is checked. The
  // picture of exactly the limit must still load.
  test::WritePng(assets_ / "Rings" / "wide.png", Resources::kMaxImageSide + 1, 1, plain);
  test::WritePng(assets_ / "Rings" / "tall.png", 1, Resources::kMaxImageSide + 1, plain);
  test::WritePng(assets_ / "Rings" / "widest.png", Resources::kMaxImageSide, 1, plain);
  // Only the header of a picture of 16384 x 16384: decoding it would take a gigabyte.
  const unsigned char header[] = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1a, '\n', 0,    0,
                                  0,    13,  'I',  'H', 'D',  'R',  0,    0,    0x40, 0,
                                  0,    0,   0x40, 0,   8,    6,    0,    0,    0};
  // No picture data follows the header, so the size has to be refused before any decoding;
  // otherwise the log would give another reason. Binary mode keeps the line-end bytes of the
  // header unchanged.
  std::ofstream(assets_ / "Rings" / "vast.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(header), sizeof header);
  EXPECT_FALSE(resources().LoadSprite("Rings/wide").has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/tall").has_value());
  EXPECT_FALSE(resources().LoadSprite("Rings/vast").has_value());
  EXPECT_TRUE(resources().LoadSprite("Rings/widest").has_value()) << "4096 a side is kept";
  const std::string log = test::ReadFile(Log::FilePath());
  for (const char* says : {"wide.png: 4097 x 1 pixels, more than 4096 a side",
                           "tall.png: 1 x 4097 pixels, more than 4096 a side",
                           "vast.png: 16384 x 16384 pixels, more than 4096 a side"})
    EXPECT_NE(log.find(says), std::string::npos) << says << " in " << log;
}

TEST_F(ResourcesTest, JsonNestedDeeperThanSixtyFourLevelsReadsAsNothing) {
  // 10 << 20 is 10485760 opening brackets. A parser that calls itself for each level could run out
  // of stack here. The log must name the depth, so the file also has to be small enough to pass
  // the size cap.
  std::ofstream(assets_ / "Level" / "deep.json") << std::string(10u << 20, '[');
  // Exactly 64 levels, all closed again: the deepest nesting that is still accepted.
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
  // A second call shares the first one's texture instead of making another.
  EXPECT_EQ(resources().SolidSprite().texture, solid.texture);
}

}  // namespace
}  // namespace kolo::engine
