/*
 * Makes the assets the presentation tests draw with, and the small engines and levels they run on.
 * The first call of Assets copies the view templates to a temporary folder, gathers the sprite and
 * sound paths they mention, adds the tile and display sprites by name, and writes an image or a
 * sound for each path. Every sprite has a colour of its own, kept by path, so a test can tell from
 * a pixel which sprite was drawn there. MakeEngine runs over that folder.
 */
#include "presentation_fixture.hpp"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace kolo::test {

namespace {

namespace fs = std::filesystem;

// Walks the whole document and keeps strings by their prefix. Iterating over an object yields its
// values, so keys are not collected; numbers, booleans and nulls fall through. The sets drop
// repeated paths and keep the rest sorted.
void CollectPaths(const nlohmann::json& node, std::set<std::string>& sprites,
                  std::set<std::string>& sounds) {
  if (node.is_string()) {
    const std::string s = node.get<std::string>();
    if (s.rfind("Sprites/", 0) == 0) sprites.insert(s);
    if (s.rfind("Sounds/", 0) == 0) sounds.insert(s);
  } else if (node.is_structured()) {
    for (const auto& child : node)
      CollectPaths(child, sprites, sounds);
  }
}

struct Size {
  int w, h;
};

// Gives the image size in pixels. Listed paths come first, then rings by their number: 29 and 33
// stand upright at 12 x 24, the others lie flat at 24 x 12. Anything else is one 12 x 12 tile.
Size SizeOf(const std::string& path) {
  static const std::map<std::string, Size> sizes = {
      {"Sprites/Views/ball_large", {16, 16}},  {"Sprites/Views/move_spike", {24, 24}},
      {"Sprites/Views/exit_door", {12, 24}},   {"Sprites/Views/exit_frame", {12, 24}},
      {"Sprites/Views/exit_inside", {12, 24}}, {"Sprites/HUD/life_icon", {8, 8}},
      {"Sprites/HUD/ring_icon", {6, 6}},       {"Sprites/HUD/bonus_bar", {36, 4}},
      {"Sprites/HUD/bonus_bar_back", {36, 4}},
  };
  auto it = sizes.find(path);
  if (it != sizes.end()) return it->second;
  if (path.rfind("Sprites/Views/ring_", 0) == 0) {
    const bool upright =
        path.find("ring_29") != std::string::npos || path.find("ring_33") != std::string::npos;
    return upright ? Size{12, 24} : Size{24, 12};
  }
  return Size{12, 12};
}

// Which pixels are painted: a ring half paints its side only (the far half the left of an
// upright ring, the top of a flat one); the exit's frame only its posts and lintel, around
// the opening (x 2..9, y 3..23).
std::function<bool(int, int)> CoverageOf(const std::string& path) {
  if (path == "Sprites/Views/exit_frame")
    return [](int x, int y) { return !(x >= 2 && x <= 9 && y >= 3); };
  if (path.rfind("Sprites/Views/ring_", 0) != 0) return [](int, int) { return true; };
  const bool upright =
      path.find("ring_29") != std::string::npos || path.find("ring_33") != std::string::npos;
  const bool back = path.find("_back") != std::string::npos;
  // Comparing with back makes the halves complements: the back image paints columns 0 to 5, the
  // front one 6 to 11, and no pixel belongs to both. The flag is captured by value because the
  // function returned outlives this call.
  if (upright) return [back](int x, int) { return (x < 6) == back; };
  return [back](int, int y) { return (y < 6) == back; };
}

// The factors are odd, so each channel takes 256 different values before it repeats: 1 gives (120,
// 12, 218), and 257 gives the same again. Colours are therefore distinct for up to 256 sprites,
// which is the limit for Build, whose search for an unused colour would not end beyond it.
Rgba ColourNumber(int k) {
  return Rgba{static_cast<std::uint8_t>((97 * k + 23) % 256),
              static_cast<std::uint8_t>((57 * k + 211) % 256),
              static_cast<std::uint8_t>((151 * k + 67) % 256), 255};
}

FixtureAssets Build() {
  FixtureAssets assets;
  assets.root = engine::test::MakeTempDir("presentation-assets");
  // Copied before the search below, which reads the templates from the new folder.
  fs::copy(fs::path(KOLO_ASSETS_DIR) / "Templates", assets.root / "Templates",
           fs::copy_options::recursive);
  std::set<std::string> sprites, sounds;
  for (const auto& entry : fs::recursive_directory_iterator(assets.root / "Templates")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    CollectPaths(nlohmann::json::parse(in), sprites, sounds);
  }
  // These paths are added whether or not a template mentions them; the set takes care of doubles.
  for (const char* name : kTileImageNames)
    sprites.insert(std::string("Sprites/Tiles/") + name);
  for (const char* kind : {"gravity_", "jump_"}) {
    for (const char* side : {"right_wall", "ceiling", "left_wall"})
      sprites.insert(std::string("Sprites/Tiles/") + kind + side);
  }
  for (const char* hud : {"life_icon", "ring_icon", "bonus_bar", "bonus_bar_back"})
    sprites.insert(std::string("Sprites/HUD/") + hud);
  std::set<std::tuple<int, int, int>> used;
  int k = 1;
  // Numbers follow the sorted paths, so a new sprite shifts the colours of those after it. Tests
  // should look colours up by path, not write them down.
  for (const std::string& path : sprites) {
    Rgba c = ColourNumber(k++);
    while (!used.insert({c.r, c.g, c.b}).second)
      c = ColourNumber(k++);
    assets.colours[path] = c;
    const Size size = SizeOf(path);
    const auto covered = CoverageOf(path);
    // Pixels outside the covered part are fully transparent, so whatever lies behind them shows
    // through.
    engine::test::WritePng(assets.root / (path + ".png"), size.w, size.h, [&](int x, int y) {
      return covered(x, y) ? c : Rgba{0, 0, 0, 0};
    });
  }
  for (const std::string& path : sounds)
    engine::test::WriteWav(assets.root / (path + ".wav"), 2205);
  return assets;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for every
// test.
const FixtureAssets& Assets() {
  static const FixtureAssets assets = Build();
  return assets;
}

// The order of the names is the order of the tiles, so a tile's index is its image number;
// reordering the names would change which image a number shows.
TileDataConfig FixtureTileTable() {
  std::vector<SpriteRef> tiles;
  for (const char* name : kTileImageNames)
    tiles.push_back({std::string("Sprites/Tiles/") + name, std::nullopt});
  return TileDataConfig({"Sprites/Tiles/moving_spike", std::nullopt}, std::move(tiles));
}

std::unique_ptr<engine::Engine> MakeEngine(int w, int h) {
  engine::EngineConfig config = engine::test::HeadlessConfig(Assets().root, w, h);
  // A fixed step makes time depend on the number of frames alone: 60 frames are one second however
  // fast the test runs.
  config.fixedFrameSeconds = 1.0f / 60.0f;
  return std::make_unique<engine::Engine>(config);
}

// Lays the rows end to end, so the code at a column and row is at row * width + column: in rows of
// three, column 2 of row 1 is index 5. The width is taken from the first row, so there must be at
// least one row and all must have the same length.
LevelData MakeLevel(const std::vector<std::vector<int>>& rows, int startCol, int startRow,
                    int totalRings) {
  LevelData level;
  level.level = 1;
  level.mStartCol = startCol;
  level.mStartRow = startRow;
  level.mStartBallSize = 12;
  level.mTotalNumRings = totalRings;
  level.mTileMapHeight = static_cast<int>(rows.size());
  level.mTileMapWidth = static_cast<int>(rows.front().size());
  for (const auto& row : rows) {
    for (int code : row)
      level.tileMap.push_back(static_cast<int16_t>(code));
  }
  return level;
}

fs::path FrameFolder() {
  const fs::path folder = fs::path(KOLO_BINARY_DIR) / "presentation-frames";
  fs::create_directories(folder);
  return folder;
}

}  // namespace kolo::test
