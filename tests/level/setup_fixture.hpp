#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "level/kolo_game_setup_system.hpp"
#include "world/contexts.hpp"
#include "world/game_matcher.hpp"
#include "world/services.hpp"

namespace kolo::setup_test {

constexpr int kWidth = 10;
constexpr int kHeight = 12;

/// An empty 10 x 12 map with the exit at (9, 11) and the start at (1, 1); the set-up runs
/// on a context of its own, with or without a saved game.
class SetupFixture : public ::testing::Test {
 protected:
  SetupFixture() {
    level.level = 4;
    level.mStartCol = 1;
    level.mStartRow = 1;
    level.mStartBallSize = 12;
    level.mTileMapWidth = kWidth;
    level.mTileMapHeight = kHeight;
    level.tileMap.assign(kWidth * kHeight, 0);
    Set(9, 11, 9);
  }

  void Set(int col, int row, int code) {
    level.tileMap[col + row * kWidth] = static_cast<int16_t>(code);
  }

  void Run() {
    contexts = std::make_unique<Contexts>();
    configs = std::make_unique<GameConfigs>(&level, save ? &*save : nullptr);
    KoloGameSetupSystem system(*contexts, *configs);
    system.Initialize();
  }

  GameContext& game() { return contexts->game(); }

  /// Members of the matcher's group, in creation order.
  std::vector<GameEntity*> All(const ecs::Matcher& matcher) {
    std::vector<GameEntity*> entities;
    game().GetGroup(matcher).GetEntities(entities);
    std::sort(entities.begin(), entities.end(),
              [](GameEntity* a, GameEntity* b) { return a->creationIndex() < b->creationIndex(); });
    return entities;
  }

  GameEntity* Ball() {
    const auto balls = All(GameMatcher::Ball());
    return balls.size() == 1 ? balls[0] : nullptr;
  }

  GameEntity* Exit() {
    const auto exits = All(GameMatcher::ExitPoint());
    return exits.size() == 1 ? exits[0] : nullptr;
  }

  /// Every entity that has a grid id (rings, revival points, life pickups, the exit).
  std::vector<GameEntity*> CellEntities() { return All(GameMatcher::GridId()); }

  LevelData level;
  std::optional<KoloSaveData> save;
  std::unique_ptr<Contexts> contexts;
  std::unique_ptr<GameConfigs> configs;
};

class SpikeFixture : public SetupFixture {
 protected:
  /// Three 2 x 2 rectangles side by side in rows 8..9, stored with ids 0, 7 and 7.
  SpikeFixture() {
    for (int k = 0; k < 3; ++k) {
      for (int c = 2 * k; c < 2 * k + 2; ++c) {
        Set(c, 8, 10);
        Set(c, 9, 10);
      }
      const auto x = static_cast<int16_t>(2 * k);
      level.MoveSpikes.push_back(
          MoveSpikeData{k == 0 ? 0 : 7, x, 8, static_cast<int16_t>(x + 2), 10, 1, 0, 0, 0});
    }
  }

  /// The spike entities in creation order, and the record each holds.
  std::vector<MoveSpikeData*> SpikeRecords() {
    std::vector<MoveSpikeData*> records;
    for (GameEntity* e : All(GameMatcher::MoveSpike()))
      records.push_back(e->moveSpike()->data);
    return records;
  }
};

}  // namespace kolo::setup_test
