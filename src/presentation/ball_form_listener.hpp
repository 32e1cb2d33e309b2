#pragma once

#include <optional>

#include "engine/sprite.hpp"
#include "presentation/sprite_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// Shows the ball's form: the big sprite for LargeBall, the small one for SmallBall.
class BallFormListener final : public engine::Cloneable<BallFormListener, SpriteViewListener>,
                               public IBallListener {
 public:
  BallFormListener() = default;
  BallFormListener(const BallFormListener& other) = default;

  std::optional<engine::Sprite> smallBallSprite;
  std::optional<engine::Sprite> bigBallSprite;

  void OnBall(GameEntity& entity, BallForm value) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;
};

}  // namespace kolo
