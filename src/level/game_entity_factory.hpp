#pragma once

#include "level/level_data.hpp"
#include "world/ball_form.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo {

/// Creates the level's entities with their components, in the order listed for each, and
/// the name of their view template in `AssetComponent`. Every function creates the entity
/// in `context` and returns it (owned by the context). Positions are level pixels, the
/// top-left of the entity; cells are (column, row).
class GameEntityFactory {
 public:
  GameEntityFactory() = delete;

  /// "Ball": Asset, View, Position (x, y), Life 3, Ball startBallForm,
  /// Mass (1.0, 0, 0), Player 0, LocalPlayer.
  static GameEntity* CreateBallEntity(GameContext& context, int x, int y, BallForm startBallForm);

  /// "Rings/Ring_29" big upright, "Rings/Ring_13" big flat, "Rings/Ring_33" small upright,
  /// "Rings/Ring_17" small flat: Asset, Ring (not collected), View, Position of the cell,
  /// GridId of the cell. Expects the context's map to be set.
  static GameEntity* CreateRingEntity(GameContext& context, bool isBig, bool isVertical, int cellX,
                                      int cellY);

  /// "RevivalPoint": Asset, RevivalPoint (not collected), View, Position, GridId.
  /// Expects the context's map to be set.
  static GameEntity* CreateRevivalPointEntity(GameContext& context, int cellX, int cellY);

  /// "LifePickup": Asset, LifePickup (not collected), View, Position, GridId.
  /// Expects the context's map to be set.
  static GameEntity* CreateLifePickupEntity(GameContext& context, int cellX, int cellY);

  /// "ExitPoint": Asset, ExitPoint (closed), View, Position, GridId.
  /// Expects the context's map to be set.
  static GameEntity* CreateExitPointEntity(GameContext& context, int cellX, int cellY);

  /// "MoveSpike": Asset, MoveSpike holding `spikeData` itself (not a copy, not owned: it
  /// must outlive the entity), View. No position: the spike systems give it one.
  static GameEntity* CreateSpikeEntity(GameContext& context, MoveSpikeData* spikeData);
};

}  // namespace kolo
