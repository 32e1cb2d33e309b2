/*
 * Compares the sprite list in README.md with the PNG files on disk, in both directions.
 * ManifestRows parses the text into a map from path to size; one test walks the map and reads the
 * image headers, another walks the folder and looks the files up in the map. The last test needs
 * only the map, since the first ties its rows to real files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "asset_files.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

struct ListedSize {
  uint32_t width;
  uint32_t height;
};

/// The manifest's rows: sprite path under assets/Sprites -> the size it states.
std::map<std::string, ListedSize> ManifestRows() {
  // A missing README is recorded as a failure but does not stop here: the map comes back empty and
  // the callers' own checks fail on it.
  std::optional<std::string> text = test::ReadAll(test::AssetsDir() / "Sprites/README.md");
  if (!text) ADD_FAILURE() << "no assets/Sprites/README.md";
  std::map<std::string, ListedSize> rows;
  // A row with Tiles/a.png in backquotes followed by "| 12 x 24 |" gives width 12 and height 24.
  // Lines of another shape, such as headings, are skipped.
  static const std::regex kRow(R"(^\| `([^`]+\.png)`[^|]*\| (\d+) x (\d+) \|)");
  std::istringstream lines(text.value_or(""));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kRow))
      rows[m[1]] = {uint32_t(std::stoul(m[2])), uint32_t(std::stoul(m[3]))};
  }
  return rows;
}

TEST(SpriteManifest, EveryListedSpriteExistsAtTheListedSize) {
  std::map<std::string, ListedSize> rows = ManifestRows();
  // Without this check an empty map would let the loop below pass having tested nothing.
  ASSERT_GT(rows.size(), 100u) << "the manifest lists every sprite";
  for (const auto& [path, size] : rows) {
    std::optional<test::PngHeader> png = test::ReadPngHeader(test::AssetsDir() / "Sprites" / path);
    ASSERT_TRUE(png) << path;
    EXPECT_EQ(png->width, size.width) << path;
    EXPECT_EQ(png->height, size.height) << path;
    EXPECT_EQ(png->colourType, 6) << path << " is not RGBA";
  }
}

TEST(SpriteManifest, ListsEverySpriteOnDisk) {
  std::map<std::string, ListedSize> rows = ManifestRows();
  fs::path root = test::AssetsDir() / "Sprites";
  int seen = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".png") continue;
    ++seen;
    // Manifest keys use forward slashes, so the path is made relative to the root and converted to
    // that form.
    std::string rel = fs::relative(e.path(), root).generic_string();
    EXPECT_TRUE(rows.count(rel)) << rel << " is not in assets/Sprites/README.md";
  }
  // The files found were looked up above, so equal counts also rule out rows with no file.
  EXPECT_EQ(size_t(seen), rows.size());
}

TEST(SpriteManifest, EveryViewTemplateHasItsImages) {
  // What the nine templates show; the presentation's templates name these files.
  const char* views[] = {"ball_small",          "ball_large",  "ball_popped", "revival_normal",
                         "revival_point_taken", "life_pickup", "exit_frame",  "exit_door",
                         "exit_inside",         "move_spike"};
  std::map<std::string, ListedSize> rows = ManifestRows();
  for (const char* v : views)
    EXPECT_TRUE(rows.count(std::string("Views/") + v + ".png")) << v;
  for (const char* ring : {"13", "17", "29", "33"}) {
    bool upright = std::string(ring) == "29" || std::string(ring) == "33";
    for (const char* part : {"on_back", "on_front", "off_back", "off_front"}) {
      std::string path = std::string("Views/ring_") + ring + "_" + part + ".png";
      // This has to stop the test, because operator[] below would insert a zero-sized row for a
      // missing path.
      ASSERT_TRUE(rows.count(path)) << path;
      // An upright ring stands over two cells of a column, a flat one over two of a row.
      EXPECT_EQ(rows[path].width, upright ? 12u : 24u) << path;
      EXPECT_EQ(rows[path].height, upright ? 24u : 12u) << path;
    }
  }
}

}  // namespace
}  // namespace kolo
