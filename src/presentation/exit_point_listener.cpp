#include "presentation/exit_point_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/tweens.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void ExitPointListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const ExitPointComponent* exitPoint = entity->exitPoint())
    OnExitPoint(*entity, exitPoint->isOpen);
  entity->AddExitPointListener(this);
}

void ExitPointListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveExitPointListener(this, true);
}

void ExitPointListener::OnExitPoint(GameEntity&, bool isOpen) {
  if (!isOpen || _opened) return;
  _opened = true;
  if (_block == nullptr) return;
  engine().tweens().MoveLocalY(_block->object(), DOOR_OPEN_LOCAL_Y, DOOR_OPEN_SECONDS,
                               engine::Ease::Linear);
}

void ExitPointListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_block);
}

}  // namespace kolo
