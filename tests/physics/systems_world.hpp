#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/spike_record.hpp"
#include "world/ball_form.hpp"
#include "world/contexts.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo::test {

/// A hand-made level for the rule-system tests, drawn as rows of characters:
///   .  empty       #  red brick     B  rubber brick   ^  floor spike   v  ceiling spike
///   ~  open water  w  wet red brick R  revival point  E  exit          M  moving-spike cell
///   o  small upright ring (top half; its bottom half 'u' goes below)     L  life pickup
///   /  slope solid bottom-right     \  slope solid bottom-left         r  rubber slope '/'
///   S  speed block D  deflator      I  inflator (floor)  G  gravity block  J  jump block
/// Cell (column c, row r) has its top-left pixel at (12c, 12r). Pickup and exit entities
/// are made for their cells like the level set-up would; the ball is made by `AddBall`.
class SystemsWorld {
 public:
  explicit SystemsWorld(const std::vector<std::string>& rows) {
    level_.level = 1;
    level_.mTileMapHeight = static_cast<int>(rows.size());
    level_.mTileMapWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    level_.MoveSpikes.reserve(8);  // spike entities point into it
    for (const std::string& row : rows) {
      if (static_cast<int>(row.size()) != level_.mTileMapWidth) {
        throw std::invalid_argument("rows of unequal width");
      }
      for (char c : row)
        level_.tileMap.push_back(static_cast<int16_t>(Code(c)));
    }
    game().ReplaceMap(&level_);
    for (int i = 0; i < level_.mTileMapWidth; ++i) {
      for (int j = 0; j < level_.mTileMapHeight; ++j)
        MakeCellEntity(rows[j][i], i, j);
    }
  }

  static int Code(char c) {
    switch (c) {
      case '.':
        return 0;
      case '#':
        return KoloConst::ID_BRICK_RED;
      case 'B':
        return KoloConst::ID_BRICK_BLUE;
      case '^':
        return KoloConst::ID_SPIKE_FLOOR;
      case 'v':
        return KoloConst::ID_SPIKE_CEILING;
      case '~':
        return KoloConst::ID_WATER_FLAG;
      case 'w':
        return KoloConst::ID_WATER_FLAG | KoloConst::ID_BRICK_RED;
      case 'R':
        return KoloConst::ID_RESPAWN_GEM;
      case 'E':
        return KoloConst::ID_EXIT_TILE;
      case 'M':
        return KoloConst::ID_MOVING_SPIKE_TILE;
      case 'o':
        return KoloConst::ID_HOOP_ACTIVE_VERT_TOP;
      case 'u':
        return KoloConst::ID_HOOP_ACTIVE_VERT_BOTTOM;
      case 'L':
        return KoloConst::ID_EXTRA_LIFE;
      case '/':
        return KoloConst::ID_TRIANGLE_BOT_RIGHT;
      case '\\':
        return KoloConst::ID_TRIANGLE_BOT_LEFT;
      case 'r':
        return KoloConst::ID_RUBBER_TRIANGLE_BOT_RIGHT;
      case 'S':
        return KoloConst::ID_SPEED;
      case 'D':
        return KoloConst::ID_DEFLATOR_FLOOR;
      case 'I':
        return KoloConst::ID_INFLATOR_FLOOR;
      case 'G':
        return KoloConst::ID_GRAVITY_FLOOR;
      case 'J':
        return KoloConst::ID_JUMP_FLOOR;
      default:
        throw std::invalid_argument(std::string("unknown map character ") + c);
    }
  }

  Contexts& contexts() { return contexts_; }
  GameContext& game() { return contexts_.game(); }
  IServiceProvider& services() { return services_; }
  LevelData& level() { return level_; }

  /// The ball as the factory makes it (position, 3 lives, form, mass 1.0 with no gravity
  /// yet), at the given top-left pixel.
  GameEntity& AddBall(int x, int y, BallForm form = BallForm::SmallBall) {
    GameEntity* ball = game().CreateEntity();
    ball->ReplacePosition(x, y);
    ball->ReplaceLife(3);
    ball->ReplaceBall(form);
    ball->ReplaceMass(1.0f, 0, 0);
    ball_ = ball;
    return *ball;
  }
  GameEntity& ball() { return *ball_; }

  /// A moving spike over columns [left, right) and rows [top, bottom).
  GameEntity& AddSpike(int left, int top, int right, int bottom, int dirX, int dirY, int offX = 0,
                       int offY = 0) {
    level_.MoveSpikes.push_back(SpikeRecord(static_cast<int>(level_.MoveSpikes.size()) + 1, left,
                                            top, right, bottom, dirX, dirY, offX, offY));
    GameEntity* spike = game().CreateEntity();
    spike->ReplaceMoveSpike(&level_.MoveSpikes.back());
    return *spike;
  }

  GameEntity* exit() { return exit_; }

 private:
  void MakeCellEntity(char c, int i, int j) {
    GameEntity* e = nullptr;
    switch (c) {
      case 'R':
        (e = game().CreateEntity())->ReplaceRevivalPoint(false);
        break;
      case 'L':
        (e = game().CreateEntity())->ReplaceLifePickup(false);
        break;
      case 'o':
        (e = game().CreateEntity())->ReplaceRing(false);
        break;
      case 'E':
        if (exit_ != nullptr) return;
        (e = exit_ = game().CreateEntity())->ReplaceExitPoint(false);
        break;
      default:
        return;
    }
    e->ReplacePosition(i * KoloConst::TILE_SIZE, j * KoloConst::TILE_SIZE);
    e->ReplaceGridId(level_.GetIndexOf(i, j));
  }

  LevelData level_;  // outlives the contexts, which point into it
  Contexts contexts_;
  ServiceProvider services_;
  GameEntity* ball_ = nullptr;
  GameEntity* exit_ = nullptr;
};

}  // namespace kolo::test
