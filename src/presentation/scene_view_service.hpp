#pragma once

#include <cstdint>
#include <string>

#include "world/services.hpp"

namespace kolo::engine {
class Scene;
}

namespace kolo {

class ViewTemplateReader;

/// Makes the views of a game's entities under its own empty "ViewContainer" object, made
/// when the service is. One service (and one container) a game: the session makes a new
/// one at every start (see GameSession's view-service factory); the container goes with
/// the service. Must not outlive the scene.
class SceneViewService final : public IViewService {
 public:
  /// `templates` is not owned and must outlive the service.
  SceneViewService(engine::Scene& scene, ViewTemplateReader& templates);
  SceneViewService(const SceneViewService&) = delete;
  SceneViewService& operator=(const SceneViewService&) = delete;
  /// Destroys the container (at the end of the frame) when it is still there.
  ~SceneViewService() override;

  /// A copy of the template `assetName` (or, when there is none, an empty object of that
  /// name) under the container, given a SceneEntityView and linked to `entity`.
  void Spawn(GameContext& gameContext, GameEntity& entity, const std::string& assetName) override;

  std::uint64_t containerId() const { return _container; }

 private:
  engine::Scene& _scene;
  ViewTemplateReader& _templates;
  std::uint64_t _container;
};

}  // namespace kolo
