#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo {

/// On the ball's view: when the ball is the local player, gives the scene's KoloCamera
/// the ball and the limits 0 .. map width x 12, then links the display listeners of the
/// scene's GameHUDManager (life, rings, score, bonus) to this view. Without a HUD manager
/// the display is skipped; without a camera, the camera.
class LocalPlayerListener final
    : public engine::Cloneable<LocalPlayerListener, SceneEntityViewListener>,
      public ILocalPlayerListener {
 public:
  LocalPlayerListener() = default;
  LocalPlayerListener(const LocalPlayerListener& other) = default;

  void OnLocalPlayer(GameEntity& entity) override;

 protected:
  void OnLink() override;
  /// Takes itself off the entity (nothing is left after the entity's destruction; when
  /// the view goes first, nothing may be left pointing at it).
  void OnUnlink() override;
};

}  // namespace kolo
