#pragma once

// What the presentation tests share: an assets folder made for the test (the shipped view
// templates, with every sprite they and the tile table name painted in a colour of its
// own), a headless engine over it and small levels drawn from text.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/engine_test_support.hpp"
#include "level/level_data.hpp"
#include "level/tile_data_config.hpp"

namespace kolo::test {

using engine::test::Rgba;

/// The tile table's image names, by image number (the IMG_ names, lower case).
inline constexpr std::array<const char*, 67> kTileImageNames = {
    "bricks_red_normal",
    "bricks_blue_rubber",
    "spikes_upward",
    "spikes_downward",
    "spikes_left",
    "spikes_right",
    "spikes_wet_upward",
    "spikes_wet_downward",
    "spikes_wet_left",
    "spikes_wet_right",
    "respawn_gem",
    "respawn_indicator",
    "exit",
    "hoop_active_horiz_top_left_large",
    "hoop_active_horiz_bot_left_large",
    "hoop_active_horiz_top_right_large",
    "hoop_active_horiz_bot_right_large",
    "hoop_active_horiz_top_left_small",
    "hoop_active_horiz_bot_left_small",
    "hoop_active_horiz_top_right_small",
    "hoop_active_horiz_bot_right_small",
    "hoop_inactive_horiz_top_left_large",
    "hoop_inactive_horiz_bot_left_large",
    "hoop_inactive_horiz_top_right_large",
    "hoop_inactive_horiz_bot_right_large",
    "hoop_inactive_horiz_top_left_small",
    "hoop_inactive_horiz_bot_left_small",
    "hoop_inactive_horiz_top_right_small",
    "hoop_inactive_horiz_bot_right_small",
    "hoop_active_vert_top_left_large",
    "hoop_active_vert_bot_left_large",
    "hoop_active_vert_top_right_large",
    "hoop_active_vert_bot_right_large",
    "hoop_active_vert_top_left_small",
    "hoop_active_vert_bot_left_small",
    "hoop_active_vert_top_right_small",
    "hoop_active_vert_bot_right_small",
    "hoop_inactive_vert_top_left_large",
    "hoop_inactive_vert_bot_left_large",
    "hoop_inactive_vert_top_right_large",
    "hoop_inactive_vert_bot_right_large",
    "hoop_inactive_vert_top_left_small",
    "hoop_inactive_vert_bot_left_small",
    "hoop_inactive_vert_top_right_small",
    "hoop_inactive_vert_bot_right_small",
    "extra_life",
    "moving_spike",
    "small_ball",
    "popped_ball",
    "large_ball",
    "deflator",
    "inflator",
    "gravity",
    "speed",
    "jump",
    "tri_bot_right",
    "tri_top_right",
    "tri_top_left",
    "tri_bot_left",
    "tri_wet_bot_right",
    "tri_wet_top_right",
    "tri_wet_top_left",
    "tri_wet_bot_left",
    "tri_rubber_bot_right",
    "tri_rubber_top_right",
    "tri_rubber_top_left",
    "tri_rubber_bot_left"};

/// A test assets folder and the colour each of its sprites is painted in.
struct FixtureAssets {
  std::filesystem::path root;
  std::map<std::string, Rgba> colours;  ///< by resource path, "Sprites/Tiles/small_ball"

  Rgba Colour(const std::string& path) const { return colours.at(path); }
};

/// Makes the folder once per test program (it is only read). Ring quarters paint only
/// their half of the cell (far or near rim), so that both show; every other sprite is
/// painted whole.
const FixtureAssets& Assets();

/// The tile table of the fixture: "Sprites/Tiles/<name>" for every image.
TileDataConfig FixtureTileTable();

/// A headless, silent engine over the fixture assets; the window is w x h.
std::unique_ptr<engine::Engine> MakeEngine(int w = 132, int h = 96);

/// A level from rows of codes (row 0 first); the ball starts at (startCol, startRow).
LevelData MakeLevel(const std::vector<std::vector<int>>& rows, int startCol, int startRow,
                    int totalRings);

/// Where failing runs keep their frames: under the build folder.
std::filesystem::path FrameFolder();

}  // namespace kolo::test
