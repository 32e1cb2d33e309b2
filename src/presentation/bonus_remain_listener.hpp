#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class Image;
}

namespace kolo {

/// The display's bonus bar: filled to the longest of the ball's three bonus times over
/// 400 steps (more shows full; none, empty). Every bonus event refreshes it.
class BonusRemainListener final
    : public engine::Cloneable<BonusRemainListener, SceneEntityViewListener>,
      public IGravityBonusTimeListener,
      public IJumpBonusTimeListener,
      public ISpeedBonusTimeListener,
      public IGravityBonusTimeRemovedListener,
      public ISpeedBonusTimeRemovedListener,
      public IJumpBonusTimeRemovedListener {
 public:
  static constexpr float kFullBarSteps = 400.0f;

  BonusRemainListener() = default;
  BonusRemainListener(const BonusRemainListener& other) = default;

  void progressImage(engine::Image* value) { _progressImage = value; }

  void OnGravityBonusTime(GameEntity& entity, int remain) override;
  void OnJumpBonusTime(GameEntity& entity, int remain) override;
  void OnSpeedBonusTime(GameEntity& entity, int remain) override;
  void OnGravityBonusTimeRemoved(GameEntity& entity) override;
  void OnSpeedBonusTimeRemoved(GameEntity& entity) override;
  void OnJumpBonusTimeRemoved(GameEntity& entity) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;

 private:
  void Refresh();

  engine::Image* _progressImage = nullptr;
};

}  // namespace kolo
