#pragma once

#include <string_view>

#include "common/check_report.hpp"
#include "level/level_data.hpp"

// The rules `kolo-level check` holds a level to, one function a group. Every function
// but CheckMapShape expects a map whose tile array matches its width and height.
namespace kolo::level {

/// The base code every game rule reads: water and drawing flags cleared, high bits kept.
inline int BaseCode(int16_t code) {
  return code & 0xFF3F;
}

/// Width and height at least 1 and a tile array of exactly width x height codes. Returns
/// whether the cells can be checked.
bool CheckMapShape(const LevelData& level, CheckReport& report);

/// Every base code one of 0..54; warns about the codes that mean nothing (11, 12).
void CheckCodes(const LevelData& level, CheckReport& report);

/// Every ring half with its partner (a lone active half is broken, a lone rim-only half
/// a warning), and `mTotalNumRings` equal to the active rings, at least one.
void CheckRings(const LevelData& level, CheckReport& report);

/// At least one exit cell, and the exit cells one filled rectangle, so the exit the set-up
/// places at their smallest column and row is a door cell. Warns when mExitPosX/Y differ.
void CheckExit(const LevelData& level, CheckReport& report);

/// Warns of each run of open cells (empty space, a gem, a heart) in the map's outer rows and
/// columns: the map's edge stops the ball, so a gap there is a pit or a ledge off the map
/// that a designer rarely means.
void CheckBorder(const LevelData& level, CheckReport& report);

/// Each moving spike's patrol rectangle at least 2 x 2, inside the map, coded 10, offsets
/// within their span, sharing no cell with another. Warns about a spike that never moves
/// and a cell coded 10 that no spike patrols.
void CheckSpikes(const LevelData& level, CheckReport& report);

/// The start cell inside the map with room for the starting form (the game's own probe);
/// warns about a start size that is neither 12 nor 16 and a revival point without room for
/// a form the ball can take in the level (its start form, large after an inflator, small
/// after a deflator).
void CheckBallRoom(const LevelData& level, CheckReport& report);

/// Rows of cells the view pages by when the ball leaves its band.
inline constexpr int kViewPageCells = 7;

/// Warns about fixed floor spikes under an open drop taller than the view's page.
void CheckBlindDrops(const LevelData& level, CheckReport& report);

/// `level` equal to the number in a file name "level_N.json"; warns when the name has no
/// number or the level lies outside the game's 1..11.
void CheckLevelNumber(const LevelData& level, std::string_view fileName, CheckReport& report);

}  // namespace kolo::level
