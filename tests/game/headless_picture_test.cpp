// What a headless run of kolo draws: the same picture every time for the same options and
// keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace kolo::app
