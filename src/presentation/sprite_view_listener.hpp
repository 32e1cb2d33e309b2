#pragma once

#include "presentation/scene_entity_view_listener.hpp"

namespace kolo::engine {
class SpriteRenderer;
}

namespace kolo {

/// Base of the view listeners that show an entity's state through one sprite renderer of
/// their view: holds the renderer and follows it into copies of the view template.
class SpriteViewListener : public SceneEntityViewListener {
 public:
  /// The renderer to show the state on; nullptr (the default) shows nothing.
  void renderer(engine::SpriteRenderer* value) { _renderer = value; }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  SpriteViewListener() = default;
  SpriteViewListener(const SpriteViewListener& other) = default;

  engine::SpriteRenderer* spriteRenderer() const { return _renderer; }

 private:
  engine::SpriteRenderer* _renderer = nullptr;
};

}  // namespace kolo
