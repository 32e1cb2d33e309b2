#include "presentation/position_listener.hpp"

#include "engine/scene_object.hpp"
#include "world/game_constants.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void PositionListener::Awake() {
  _cacheTransform = &object();
}

void PositionListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const PositionComponent* p = entity->position()) OnPosition(*entity, p->x, p->y);
  entity->AddPositionListener(this);
}

void PositionListener::OnUnlink() {
  // After a destruction the entity holds no list any more, and this removes nothing.
  if (GameEntity* entity = ViewEntity()) entity->RemovePositionListener(this, true);
}

void PositionListener::OnPosition(GameEntity&, int x, int y) {
  const float ppu = static_cast<float>(GameConstants::PixelsPerUnit);
  _cacheTransform->position({static_cast<float>(x) / ppu, -static_cast<float>(y) / ppu});
}

}  // namespace kolo
