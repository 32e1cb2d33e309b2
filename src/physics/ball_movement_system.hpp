#pragma once

#include <vector>

#include "level/level_data.hpp"
#include "physics/game_utilities.hpp"
#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Turns each ball's velocity into a new position, one pixel at a time, once per step.
///
/// The group is all of `Ball`, `Mass`, `Position` with neither `Death` nor `GameOver`: a
/// dead or finished ball is not moved and its components are not rewritten. Per ball, in
/// this order: vertical passes (landing, ceiling hit, corner slide, large-ball surfacing),
/// the landing (rubber boost, jump offset reset, rebound), gravity, the speed bonus with
/// acceleration or friction, the large ball's jump drift, the jump, horizontal passes
/// (slope climb, step down, wall rebound), then `Velocity`, `Position` and `JumpOffset` are
/// replaced, also when nothing changed. Speeds are tenths of a pixel per step: |v| / 10
/// whole pixels a step, the remainder dropped. Every pixel is asked of the collision probe
/// first, whose tile effects apply also at places the ball does not take.
class BallMovementSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the game context and builds the group; the provider is not used.
  BallMovementSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

 private:
  /// Working values of one ball during one step; written back at the end.
  struct Motion {
    GameEntity* ball;
    int vx;
    int vy;
    int cx;  // centre
    int cy;
    int half;
    int dir;
    int jo;
    int waterColumn;  // from the starting centre, not moved by a corner slide
    bool gravityBonus;
    int maxGravity;
    int gravityAccel;
  };

  void MoveBall(GameEntity& ball);
  Motion Load(GameEntity& ball) const;
  /// True when the ball landed (the passes ended on a blocked probe).
  bool StepVertically(Motion& m);
  /// The large ball rising out of water (its water gravity: UWATER_LARGE_MAX_GRAVITY).
  void Surface(Motion& m, int probeRow) const;
  void SlideOverCorner(Motion& m, int probeRow);
  void Land(Motion& m) const;
  void ApplyGravity(Motion& m) const;
  void Accelerate(Motion& m) const;
  void DriftJump(Motion& m) const;
  void Jump(Motion& m) const;
  void StepHorizontally(Motion& m);
  void WriteBack(const Motion& m) const;
  bool Probe(const Motion& m, int x, int y);

  GameContext& _context;
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
  const LevelData* _level = nullptr;
  // Centres at which a ball of half-size _freeHalf on _freeLevel is known to stand on
  // empty cells only (see GameUtilities::EmptyCellsUnder); empty at first.
  GameUtilities::CentreBox _free{1, 0, 1, 0};
  int _freeHalf = 0;
  const LevelData* _freeLevel = nullptr;
};

}  // namespace kolo
