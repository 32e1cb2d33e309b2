// Room for the ball where the game places it: the start cell and the revival points. The
// answer comes from the game's own collision probe, so it means what the rules mean.

#include <string>
#include <vector>

#include "check/check_rules.hpp"
#include "common/room_probe.hpp"
#include "level/kolo_const.hpp"
#include "world/ball_form.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

const char* FormName(BallForm form) {
  return form == BallForm::LargeBall ? "large ball's 16-pixel box" : "small ball's 12-pixel box";
}

void CheckStart(const LevelData& level, RoomProbe& probe, CheckReport& report) {
  const Cell start{level.mStartCol, level.mStartRow};
  if (start.col < 0 || start.col >= level.mTileMapWidth || start.row < 0 ||
      start.row >= level.mTileMapHeight) {
    report.Broken(start, "the start cell lies outside the " + std::to_string(level.mTileMapWidth) +
                             " x " + std::to_string(level.mTileMapHeight) + " map");
    return;
  }
  const bool large = level.mStartBallSize == K::ENLARGED_SIZE;
  if (!large && level.mStartBallSize != K::NORMAL_SIZE) {
    report.Warn(start, "mStartBallSize is " + std::to_string(level.mStartBallSize) +
                           ": the ball starts small (only 16 starts it large)");
  }
  const BallForm form = large ? BallForm::LargeBall : BallForm::SmallBall;
  switch (probe.At(start, form)) {
    case Room::Clear:
      return;
    case Room::Blocked:
      report.Broken(start, std::string("the start cell does not leave the ") + FormName(form) +
                               " clear of blocking tiles");
      return;
    case Room::Deadly:
      report.Broken(start,
                    std::string("the ") + FormName(form) + " at the start cell touches a spike");
      return;
  }
}

/// Whether the ball can ever be in `form`: it starts so, or a tile changes it to it.
bool CanTakeForm(const LevelData& level, BallForm form) {
  const bool large = form == BallForm::LargeBall;
  if ((level.mStartBallSize == K::ENLARGED_SIZE) == large) return true;
  const int first = large ? K::ID_INFLATOR_FLOOR : K::ID_DEFLATOR_FLOOR;
  for (const int16_t code : level.tileMap) {
    const int base = BaseCode(code);
    if (base >= first && base < first + 4) return true;
  }
  return false;
}

void CheckRevivalPoints(const LevelData& level, RoomProbe& probe, CheckReport& report) {
  std::vector<BallForm> forms;
  for (const BallForm form : {BallForm::SmallBall, BallForm::LargeBall})
    if (CanTakeForm(level, form)) forms.push_back(form);
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      if (BaseCode(level.GetTile(i, j)) != K::ID_RESPAWN_GEM) continue;
      // The ball comes back in the form it had when it touched the point.
      for (const BallForm form : forms) {
        const Room room = probe.At({i, j}, form);
        if (room == Room::Clear) continue;
        report.Warn({i, j}, std::string("revival point: the ") + FormName(form) +
                                (room == Room::Deadly ? " here touches a spike"
                                                      : " here overlaps a blocking tile") +
                                "; a ball revived in that form is placed there");
      }
    }
  }
}

}  // namespace

void CheckBallRoom(const LevelData& level, CheckReport& report) {
  RoomProbe probe(level);
  CheckStart(level, probe, report);
  CheckRevivalPoints(level, probe, report);
}

}  // namespace kolo::level
