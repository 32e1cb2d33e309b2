/*
 * Turns the display's life icons on and off to match the linked entity's life value.
 */
#include "presentation/life_remain_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "presentation/entity_listener_link.hpp"

namespace kolo {

void LifeRemainListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::life, &GameEntity::AddLifeListener, this,
                     [this](GameEntity& e, const LifeComponent& c) { OnLife(e, c.value); });
}

void LifeRemainListener::OnLife(GameEntity&, int value) {
  for (std::size_t i = 0; i < _items.size(); ++i) {
    // A value of 3 with five icons shows icons 0 to 2; a value above the icon count shows them
    // all. The index is cast to int so that a negative value hides every icon.
    if (_items[i] != nullptr) _items[i]->SetActive(static_cast<int>(i) < value);
  }
}

void LifeRemainListener::RemapReferences(const engine::CloneMap& map) {
  for (auto*& item : _items)
    item = map.Map(item);
}

}  // namespace kolo
