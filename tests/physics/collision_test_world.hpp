#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/spike_record.hpp"
#include "world/ball_form.hpp"
#include "world/contexts.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo::test {

/// A small level and a game context built by hand for the collision tests: an all-empty
/// map, the ball, and pickups, the exit and moving spikes placed by the test. Cell
/// (column c, row r) has its top-left pixel at (12c, 12r).
class CollisionWorld {
 public:
  CollisionWorld(int width, int height, BallForm form = BallForm::SmallBall) {
    level_.level = 1;
    level_.mTileMapWidth = width;
    level_.mTileMapHeight = height;
    level_.tileMap.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Spike entities point into this vector: it must never reallocate.
    level_.MoveSpikes.reserve(16);
    game().ReplaceMap(&level_);
    ball_ = game().CreateEntity();
    ball_->ReplaceBall(form);
    ball_->ReplacePosition(0, 0);
  }

  GameContext& game() { return contexts_.game(); }
  GameEntity& ball() { return *ball_; }
  LevelData& level() { return level_; }

  void SetTile(int column, int row, int code) {
    level_.tileMap[static_cast<size_t>(column + row * level_.mTileMapWidth)] =
        static_cast<int16_t>(code);
  }

  GameEntity& AddRing(int column, int row) {
    GameEntity& e = AtCell(column, row);
    e.ReplaceRing(false);
    return e;
  }
  GameEntity& AddRevivalPoint(int column, int row) {
    GameEntity& e = AtCell(column, row);
    e.ReplaceRevivalPoint(false);
    return e;
  }
  GameEntity& AddLifePickup(int column, int row) {
    GameEntity& e = AtCell(column, row);
    e.ReplaceLifePickup(false);
    return e;
  }
  GameEntity& AddExit(int column, int row, bool open) {
    GameEntity& e = AtCell(column, row);
    e.ReplaceExitPoint(open);
    return e;
  }
  /// A moving spike patrolling columns [left, right) and rows [top, bottom), its square at
  /// the given pixel offsets from the rectangle's top-left.
  GameEntity& AddSpike(int left, int top, int right, int bottom, int offsetX, int offsetY) {
    level_.MoveSpikes.push_back(test::SpikeRecord(static_cast<int>(level_.MoveSpikes.size()) + 1,
                                                  left, top, right, bottom, 0, 0, offsetX,
                                                  offsetY));
    GameEntity* e = game().CreateEntity();
    e->ReplaceMoveSpike(&level_.MoveSpikes.back());
    return *e;
  }

  int score() const { return ball_->hasScore() ? ball_->score()->value : 0; }

 private:
  GameEntity& AtCell(int column, int row) {
    GameEntity* e = game().CreateEntity();
    e->ReplacePosition(column * KoloConst::TILE_SIZE, row * KoloConst::TILE_SIZE);
    e->ReplaceGridId(level_.GetIndexOf(column, row));
    return *e;
  }

  LevelData level_;  // outlives the contexts, which point into it
  Contexts contexts_;
  GameEntity* ball_ = nullptr;
};

}  // namespace kolo::test
