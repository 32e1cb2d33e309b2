/*
 * Slides the exit's door open when the exit is reported open, whether at linking or by a later
 * change.
 */
#include "presentation/exit_point_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/tweens.hpp"
#include "presentation/entity_listener_link.hpp"

namespace kolo {

void ExitPointListener::OnLink() {
  LinkEntityListener(
      ViewEntity(), &GameEntity::exitPoint, &GameEntity::AddExitPointListener, this,
      [this](GameEntity& e, const ExitPointComponent& c) { OnExitPoint(e, c.isOpen); });
}

void ExitPointListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveExitPointListener, this);
}

void ExitPointListener::OnExitPoint(GameEntity&, bool isOpen) {
  if (!isOpen || _opened) return;
  // Set before the door is checked, so an exit without a door also counts as opened, and a
  // repeated notification cannot start a second tween.
  _opened = true;
  if (_block == nullptr) return;
  engine().tweens().MoveLocalY(_block->object(), DOOR_OPEN_LOCAL_Y, DOOR_OPEN_SECONDS,
                               engine::Ease::Linear);
}

void ExitPointListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_block);
}

}  // namespace kolo
