#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// Hands the end of a level to the scene's game controller (a component implementing
/// IGameController): GamePassed(score) when passed, GameOver(score) otherwise, with the
/// view entity's score (0 without one). Does nothing when the scene has no controller.
class GameOverListener final : public engine::Cloneable<GameOverListener, SceneEntityViewListener>,
                               public IGameOverListener {
 public:
  GameOverListener() = default;
  GameOverListener(const GameOverListener& other) = default;

  void OnGameOver(GameEntity& entity, bool passed) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;
};

}  // namespace kolo
