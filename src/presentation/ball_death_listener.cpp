#include "presentation/ball_death_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/global_audio_source.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void BallDeathListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const DeathComponent* death = entity->death()) OnDeath(*entity, death->dirtyFlag);
  entity->AddDeathListener(this);
}

void BallDeathListener::OnUnlink() {
  if (GameEntity* entity = ViewEntity()) entity->RemoveDeathListener(this, true);
}

void BallDeathListener::OnDeath(GameEntity&, bool) {
  if (_renderer != nullptr) _renderer->sprite(_deathSprite);
  PlayOneShotThroughGlobalSource(_popSound, 1.0f);
}

void BallDeathListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
