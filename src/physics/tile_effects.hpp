#pragma once

namespace kolo {

class GameContext;
class GameEntity;

/// The effects of the ball's contact with a tile: the steps of the tile test that change
/// the ball or another entity beyond the two collision flags. They only write components
/// (through Replace, so every write notifies); the rule systems act on them later.
///
/// Sums that a saved game could push past 32 bits (score, ring count, lives) wrap as
/// 32-bit two's complement. Stateless: every function is static.
class TileEffects {
 public:
  TileEffects() = delete;

  /// True when the ball's form is `LargeBall`; a ball without `BallComponent` is small.
  static bool IsLarge(const GameEntity& ball);

  /// Adds `points` to the ball's score (from 0 when it has no `ScoreComponent`), wrapping.
  static void AddScore(GameEntity& ball, int points);

  /// Sets the ball's `DeathComponent` with `dirtyFlag` true, also when it already has one.
  static void Kill(GameEntity& ball);

  /// The open exit's strip is touched: unless the ball already has `GameOverComponent`,
  /// adds 5000 to the score and then sets `GameOverComponent` with `passed` true.
  static void ReachOpenExit(GameEntity& ball);

  /// Set the speed, gravity or jump bonus count to 400 steps, restarting a running one.
  static void StartSpeedBonus(GameEntity& ball);
  static void StartGravityBonus(GameEntity& ball);
  static void StartJumpBonus(GameEntity& ball);

  /// A deflator asks a large ball to become small; a small ball is left alone.
  static void RequestShrink(GameEntity& ball);
  /// An inflator asks a small ball to become large; a large ball is left alone.
  static void RequestGrow(GameEntity& ball);

  /// The collect routines: see `GameUtilities::CollectRing`, `CollectRevivalPoint` and
  /// `CollectLifePickup`. The pickup is the entity with the grid id of cell
  /// (`cellX`, `cellY`) of the context's map; a cell outside the map, a missing entity,
  /// an entity of another kind or a pickup already collected changes nothing.
  static void CollectRing(GameEntity& ball, GameContext& context, int cellX, int cellY);
  static void CollectRevivalPoint(GameEntity& ball, GameContext& context, int cellX, int cellY);
  static void CollectLifePickup(GameEntity& ball, GameContext& context, int cellX, int cellY);
};

}  // namespace kolo
