/*
 * Owns the game context and registers an index on it that finds an entity by its grid cell value,
 * which GetEntityWithGridId then queries by name.
 */
#include "world/contexts.hpp"

#include "world/ecs/primary_entity_index.hpp"

namespace kolo {

using GridIdIndex = ecs::PrimaryEntityIndex<int>;

// _game is declared before _allContexts, so it is already built when its pointer is stored here.
Contexts::Contexts() : _game(std::make_unique<GameContext>()), _allContexts{_game.get()} {
  InitializeEntityIndices();
}

void Contexts::InitializeEntityIndices() {
  _game->AddEntityIndex(std::make_unique<GridIdIndex>(
      GridId, _game->GetGroup(GameMatcher::GridId()),
      [](ecs::Entity& entity, ecs::IComponent* component) {
        // On a removal the component is the removed one: its value is the old key.
        auto* gridId = component != nullptr ? static_cast<GridIdComponent*>(component)
                                            : static_cast<GameEntity&>(entity).gridId();
        return gridId->value;
      }));
}

void Contexts::Reset() {
  for (GameContext* context : _allContexts)
    context->Reset();
}

GameEntity* GetEntityWithGridId(GameContext& context, int value) {
  // The cast holds only while the index under this name is a GridIdIndex, as registered above.
  auto* index = static_cast<GridIdIndex*>(context.GetEntityIndex(Contexts::GridId));
  return index == nullptr ? nullptr : static_cast<GameEntity*>(index->GetEntity(value));
}

}  // namespace kolo
