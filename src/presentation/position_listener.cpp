/*
 * Moves a view's object to its entity's position, converting level pixels to world units.
 */
#include "presentation/position_listener.hpp"

#include "engine/scene_object.hpp"
#include "presentation/entity_listener_link.hpp"
#include "world/game_constants.hpp"

namespace kolo {

void PositionListener::Awake() {
  // OnPosition uses this pointer unchecked and a copy starts with it null, so Awake has to run
  // before the first position arrives.
  _cacheTransform = &object();
}

void PositionListener::OnLink() {
  LinkEntityListener(
      ViewEntity(), &GameEntity::position, &GameEntity::AddPositionListener, this,
      [this](GameEntity& e, const PositionComponent& c) { OnPosition(e, c.x, c.y); });
}

void PositionListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemovePositionListener, this);
}

void PositionListener::OnPosition(GameEntity&, int x, int y) {
  const float ppu = static_cast<float>(GameConstants::PixelsPerUnit);
  // At 12 pixels per unit, level pixel (24, 36) lands at world (2, -3); y is negated because level
  // rows count downwards.
  _cacheTransform->position({static_cast<float>(x) / ppu, -static_cast<float>(y) / ppu});
}

}  // namespace kolo
