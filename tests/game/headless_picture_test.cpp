// What a headless run of kolo draws: the same picture every time for the same options and
// keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_png.hpp"
#include "support/program_run.hpp"
#include "support/temp_folder.hpp"

namespace kolo::app {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kKolo = std::string(KOLO_BINARY_DIR) + "/app/kolo";

/// One headless run of `frames` frames on a fresh data folder under `scratch`, with the
/// keys `keys` and any more `args`; the screenshot's bytes, empty when the run failed.
std::string Picture(const test::TempFolder& scratch, const std::string& name, int frames,
                    const std::string& keys, std::vector<std::string> args = {}) {
  const std::filesystem::path keyFile = scratch.path() / (name + ".keys");
  scratch.Write(name + ".keys", keys);
  const std::filesystem::path shot = scratch.path() / (name + ".png");
  std::vector<std::string> all{"--headless", "--frames", std::to_string(frames), "--no-analytics"};
  for (const std::string& more :
       {std::string("--data-dir"), (scratch.path() / ("data-" + name)).string(),
        std::string("--keys"), keyFile.string(), std::string("--screenshot"), shot.string()})
    all.push_back(more);
  all.insert(all.end(), args.begin(), args.end());
  const test::ProgramOutput run = test::RunProgram(scratch, kKolo, all, {}, 60);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.exitCode == 0 ? Bytes(shot) : std::string();
}

TEST(HeadlessPicture, TwoRunsWithTheSameKeysDrawTheSameBytes) {
  test::TempFolder scratch;
  // The menu's moving backdrop (its swing is a random choice), then a level with the
  // banner past its first tip, and the menu again after Back.
  const std::string menu = "";
  const std::string played =
      "5 down Return\n6 up Return\n70 down Right\n130 down Up\n136 up Up\n200 up Right\n"
      "560 down Escape\n561 up Escape\n";
  for (const auto& [keys, frames] : {std::pair{menu, 40}, std::pair{played, 600}}) {
    const std::string tag = std::to_string(frames);
    const std::string first = Picture(scratch, "first-" + tag, frames, keys);
    const std::string second = Picture(scratch, "second-" + tag, frames, keys);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << frames << " frames: the two pictures differ";
  }
}

// A level in a 1920 x 1080 window, read back pixel by pixel. The wide layout at 8: the
// bezel 1216 x 992 and the keypad's side 474 x 780 at 3 (with its gap), 1690 across,
// centred over the banner strip: from x 115, the bezel's top at y 33, the screen at
// (195, 177), 1056 x 768.
TEST(HeadlessPicture, AWideWindowShowsThePlayViewLargeCrispAndCentredWithTheKeypadBeside) {
  test::TempFolder scratch;
  const std::string bytes = Picture(scratch, "wide", 100, "5 down Return\n6 up Return\n",
                                    {"--window", "1920x1080", "--no-ads"});
  ASSERT_FALSE(bytes.empty());
  const test::Png png(scratch.path() / "wide.png");
  ASSERT_TRUE(png.loaded());
  ASSERT_EQ(png.width(), 1920);
  ASSERT_EQ(png.height(), 1080);
  const test::Rgb body{52, 56, 72};
  const test::Rgb ink{20, 20, 36};
  const test::Rgb rim{8, 8, 16};
  // Centred: as much body colour left of the bezel as right of the keypad's panel.
  EXPECT_EQ(png.At(114, 540), body);
  EXPECT_EQ(png.At(115, 540), ink);
  EXPECT_EQ(png.At(1804, 540), ink);
  EXPECT_EQ(png.At(1805, 540), body);
  // The screen's dark rim, then the play view: 1056 pixels across, three times and more
  // the 264 of the upright handset at 2.
  EXPECT_EQ(png.At(194, 500), rim);
  EXPECT_NE(png.At(195, 500), rim);
  int across = 0;
  while (png.At(195 + across, 500) != rim && across < 1920)
    ++across;
  EXPECT_EQ(across, 1056);
  EXPECT_GE(across, 3 * 264);
  int down = 0;
  while (png.At(600, 177 + down) != rim && down < 1080)
    ++down;
  EXPECT_EQ(down, 768);
  // Crisp: every level pixel is an 8 x 8 block of one colour.
  int blurred = 0;
  for (int y = 177; y < 177 + 768; y += 8) {
    for (int x = 195; x < 195 + 1056; x += 8) {
      const test::Rgb first = png.At(x, y);
      for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
          if (png.At(x + dx, y + dy) != first) ++blurred;
    }
  }
  EXPECT_EQ(blurred, 0) << "pixels that differ from their 8 x 8 block";
  // The display and the keypad on their panel, right of the bezel: the panel's edge, the
  // display's dark glass with three lives, and the keys' rims.
  EXPECT_EQ(png.At(1330, 540), ink) << "the bezel's right edge";
  EXPECT_EQ(png.At(1331, 540), body) << "the gap";
  EXPECT_EQ(png.At(1349, 540), ink) << "the panel's left edge";
  const test::Rgb glass{28, 36, 32};
  EXPECT_EQ(png.At(1589, 181), glass);
  int keyRims = 0;
  for (int x = 1349; x < 1805; ++x)
    if (png.At(x, 277) == ink) ++keyRims;  // across the top row of keys
  EXPECT_GE(keyRims, 6) << "two rims for each of three keys";
}

}  // namespace
}  // namespace kolo::app
