#include "presentation/life_remain_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void LifeRemainListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const LifeComponent* life = entity->life()) OnLife(*entity, life->value);
  entity->AddLifeListener(this);
}

void LifeRemainListener::OnLife(GameEntity&, int value) {
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (_items[i] != nullptr) _items[i]->SetActive(static_cast<int>(i) < value);
  }
}

void LifeRemainListener::RemapReferences(const engine::CloneMap& map) {
  for (auto*& item : _items)
    item = map.Map(item);
}

}  // namespace kolo
