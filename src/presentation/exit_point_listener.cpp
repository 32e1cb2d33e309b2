/*
 * Opens a door sprite when the linked entity's exit point reports open. Linking first clips the
 * door to the map, then shows the current state and registers for changes, so an exit already open
 * at link time starts its door at once. The map's size is read only at linking.
 */
#include "presentation/exit_point_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/engine.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/tweens.hpp"
#include "level/level_data.hpp"
#include "presentation/entity_listener_link.hpp"
#include "world/game_context.hpp"

namespace kolo {

void ExitPointListener::OnLink() {
  ClipDoorToMap();
  LinkEntityListener(
      ViewEntity(), &GameEntity::exitPoint, &GameEntity::AddExitPointListener, this,
      [this](GameEntity& e, const ExitPointComponent& c) { OnExitPoint(e, c.isOpen); });
}

void ExitPointListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveExitPointListener, this);
}

void ExitPointListener::ClipDoorToMap() {
  GameContext* context = View() != nullptr ? View()->gameContext() : nullptr;
  if (_block == nullptr || context == nullptr || !context->hasMap()) return;
  const LevelData* level = context->map()->levelData;
  if (level == nullptr) return;
  // Level pixel (x, y) is scene point (x / 12, -y / 12): the map spans 0..width across and
  // -height..0 up.
  const auto width = static_cast<float>(level->mTileMapWidth);
  const auto height = static_cast<float>(level->mTileMapHeight);
  // The rectangle starts at its lowest y: a map of 100 by 8 tiles covers x 0..100 and y -8..0.
  _block->clip(engine::RectF{0.0f, -height, width, height});
}

void ExitPointListener::OnExitPoint(GameEntity&, bool isOpen) {
  if (!isOpen || _opened) return;
  // Set before the door is checked, so repeated open events never start a second tween, and a door
  // assigned after the first one stays put.
  _opened = true;
  if (_block == nullptr) return;
  engine().tweens().MoveLocalY(_block->object(), kDoorOpenLocalY, kDoorOpenSeconds,
                               engine::Ease::Linear);
}

void ExitPointListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_block);
}

}  // namespace kolo
