#pragma once

#include <span>

#include "world/components.hpp"
#include "world/contexts.hpp"
#include "world/custom_reactive_system.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Carries out the form changes that tile contacts request with `BallChangeForm`.
///
/// Triggered when an entity enters the group of all of `BallChangeForm`, `Ball` (also by a
/// replaced request). For each triggered entity that still holds a request: when the
/// target differs from the form, the ball grows (`EnlargeBall`) or shrinks (`ShrinkBall`);
/// in every case the request is removed afterwards, also one that the change's own probes
/// made. A dead ball is not excluded: a change requested in the step it died still runs.
class BallChangeFormSystem final
    : public CustomReactiveSystem<GameEntity, TriggerBallChangeFormSystemComponent> {
 public:
  /// Largest distance in pixels that the growth search tries before giving up.
  static constexpr int kMaxGrowthDistance = 64;

  /// Observes all of `BallChangeForm`, `Ball` of the game context; the provider is unused.
  BallChangeFormSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Makes the ball large and moves it to the first place where the large ball fits:
  /// for b = 2 .. 64 the top-left offsets (0,-b), (-b,-b), (+b,-b), (0,+b), (-b,+b),
  /// (+b,+b), each probed at its large centre (top-left + 8). When none fits the ball
  /// goes back to the small form and keeps its position. Every probe applies the tile
  /// effects under the large ball.
  static void EnlargeBall(GameEntity& ballEntity, GameContext& gameContext);

  /// Makes the ball small. Its top-left x stays; y becomes y + 2 when the small centre
  /// (x + 6, y + 8) is free, else y - 2 when (x + 6, y + 4) is free, else stays. The
  /// position is replaced in every case.
  static void ShrinkBall(GameEntity& ballEntity, GameContext& gameContext);

  using CustomReactiveSystem::Execute;

 protected:
  void Execute(std::span<GameEntity* const> entities) override;

 private:
  GameContext& _gameContext;
};

}  // namespace kolo
