#include "presentation/ball_death_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/global_audio_source.hpp"

namespace kolo {

void BallDeathListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::death, &GameEntity::AddDeathListener, this,
                     [this](GameEntity& e, const DeathComponent& c) { OnDeath(e, c.dirtyFlag); });
}

void BallDeathListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveDeathListener, this);
}

void BallDeathListener::OnDeath(GameEntity&, bool) {
  if (_renderer != nullptr) _renderer->sprite(_deathSprite);
  PlayOneShotThroughGlobalSource(_popSound, 1.0f);
}

void BallDeathListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
