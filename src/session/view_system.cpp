/*
 * Hands each entity that still holds both a view and an asset to the view service, which is looked
 * up at construction and may be null.
 */
#include "session/view_system.hpp"

namespace kolo {

ViewSystem::ViewSystem(Contexts& contexts, IServiceProvider& serviceProvider)
    : CustomReactiveSystem(contexts.game(), contexts.game().GetGroup(GameMatcher::AllOf(
                                                {&GameMatcher::View(), &GameMatcher::Asset()}))),
      _gameContext(contexts.game()),
      _viewService(serviceProvider.GetService<IViewService>()) {}

void ViewSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* entity : entities) {
    // Checked again because asset() is dereferenced below.
    if (!entity->hasView() || !entity->hasAsset()) continue;
    if (_viewService != nullptr)
      _viewService->Spawn(_gameContext, *entity, entity->asset()->assetName);
  }
}

}  // namespace kolo
