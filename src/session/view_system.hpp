#pragma once

#include <span>

#include "world/contexts.hpp"
#include "world/custom_reactive_system.hpp"
#include "world/services.hpp"

namespace kolo {

/// Makes the view of every entity that gained both View and Asset, through the view
/// service (none: the game runs without views, as kolo-sim does).
class ViewSystem final : public CustomReactiveSystem<GameEntity, TriggerViewSystemComponent> {
 public:
  ViewSystem(Contexts& contexts, IServiceProvider& serviceProvider);

 protected:
  using CustomReactiveSystem::Execute;
  void Execute(std::span<GameEntity* const> entities) override;

 private:
  GameContext& _gameContext;
  IViewService* _viewService;
};

}  // namespace kolo
