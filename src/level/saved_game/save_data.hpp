#pragma once

#include <optional>
#include <vector>

#include "level/level_data.hpp"
#include "world/ball_form.hpp"

namespace kolo {

/// Snapshot of a level in progress. A default one has every number 0, both flags false
/// and every list absent; only a snapshot with `valid` true is restored.
struct GameSaveData {
  BallForm ballForm = BallForm::SmallBall;
  int life = 0;
  int score = 0;
  int ballPositionX = 0;
  int ballPositionY = 0;
  int ballSpeedX = 0;  ///< tenths of a pixel per step, like the velocity component
  int ballSpeedY = 0;
  int gravityBonusRemain = 0;
  int jumpBonusRemain = 0;
  int speedBonusRemain = 0;
  int collectedRing = 0;
  bool hasRespawnData = false;
  int checkpointRespawnCellX = 0;
  int checkpointRespawnCellY = 0;
  BallForm checkPointRespawnBallForm = BallForm::SmallBall;
  std::optional<std::vector<int>> lifeCollecteds;  ///< grid ids; nullopt = absent
  std::optional<std::vector<int>> ringCollecteds;
  std::optional<std::vector<int>> checkPointCollecteds;
  std::optional<std::vector<MoveSpikeData>> moveSpikeDatas;
  bool valid = false;

  bool operator==(const GameSaveData&) const = default;
};

/// The saved game: the level to continue, the score carried into it and, when the player
/// left in the middle of a level, its snapshot.
struct KoloSaveData {
  int level = 0;
  int score = 0;
  std::optional<GameSaveData> data;  ///< absent: the level starts afresh

  bool operator==(const KoloSaveData&) const = default;
};

}  // namespace kolo
