/*
 * Builds a view object for an entity from a named template and links the two. The container is
 * remembered by id and looked up at each use, so no pointer to it can go stale.
 */
#include "presentation/scene_view_service.hpp"

#include "engine/scene.hpp"
#include "presentation/scene_entity_view.hpp"
#include "presentation/view_template_reader.hpp"

namespace kolo {

SceneViewService::SceneViewService(engine::Scene& scene, ViewTemplateReader& templates)
    : _scene(scene), _templates(templates), _container(scene.CreateObject("ViewContainer").id()) {}

SceneViewService::~SceneViewService() {
  if (engine::SceneObject* container = _scene.FindById(_container)) _scene.Destroy(*container);
}

void SceneViewService::Spawn(GameContext& gameContext, GameEntity& entity,
                             const std::string& assetName) {
  engine::SceneObject* container = _scene.FindById(_container);
  const engine::SceneObject* original = _templates.Load(assetName);
  engine::SceneObject& view = original != nullptr ? _scene.Instantiate(*original, container)
                                                  : _scene.CreateObject(assetName, container);
  auto* entityView = view.GetComponent<SceneEntityView>();
  // A template may already carry a SceneEntityView; it is reused, so LinkToEntity runs on the
  // component that GetComponent finds.
  if (entityView == nullptr) entityView = &view.AddComponent<SceneEntityView>();
  entityView->LinkToEntity(gameContext, entity);
}

}  // namespace kolo
