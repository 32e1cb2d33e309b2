#include "world/entity_event_system.hpp"

namespace kolo {

AnyRingCollectedEventSystem::AnyRingCollectedEventSystem(Contexts& contexts)
    : ecs::ReactiveSystem(std::make_unique<ecs::Collector>(
          contexts.game().GetGroup(GameMatcher::RingCollected()), ecs::GroupEvent::Added)),
      _listeners(contexts.game().GetGroup(GameMatcher::AnyRingCollectedListener())) {}

bool AnyRingCollectedEventSystem::Filter(ecs::Entity& entity) {
  return entity.HasComponent(GameComponentsLookup::RingCollected);
}

void AnyRingCollectedEventSystem::Execute(std::span<ecs::Entity* const> entities) {
  for (ecs::Entity* raw : entities) {
    if (!Filter(*raw)) continue;
    auto& entity = static_cast<GameEntity&>(*raw);
    const int value = entity.ringCollected()->value;
    _listeners.GetEntities(_entityBuffer);
    // Held for this entity's turn: a holder destroyed meanwhile must not be recycled into
    // a new one, which would then be told although it was not in the snapshot.
    for (GameEntity* holder : _entityBuffer)
      holder->Retain(&_entityBuffer);
    struct ReleaseOnExit {
      std::vector<GameEntity*>& holders;
      ~ReleaseOnExit() {
        for (GameEntity* holder : holders)
          holder->Release(&holders);
      }
    } release{_entityBuffer};
    for (GameEntity* holder : _entityBuffer) {
      if (!holder->hasAnyRingCollectedListener()) continue;
      const auto& list = holder->anyRingCollectedListener()->value;
      _listenerBuffer.assign(list.begin(), list.end());
      for (IAnyRingCollectedListener* listener : _listenerBuffer)
        listener->OnAnyRingCollected(entity, value);
    }
  }
}

}  // namespace kolo
