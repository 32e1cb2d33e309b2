#pragma once

#include <optional>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/object_pool.hpp"
#include "engine/sprite.hpp"

namespace kolo::engine {
class SpriteRenderer;
}

namespace kolo {

/// The component of a pooled tile view: a tinted plain square behind the tile image.
/// Coming out of the pool it shows nothing (transparent background, no image).
class DrawTile final : public engine::Cloneable<DrawTile>, public engine::Poolable {
 public:
  DrawTile() = default;
  DrawTile(const DrawTile& other) = default;

  /// The two renderers (not owned; on the tile view).
  void renderers(engine::SpriteRenderer* background, engine::SpriteRenderer* content) {
    _background = background;
    _content = content;
  }
  engine::SpriteRenderer* background() const { return _background; }
  engine::SpriteRenderer* content() const { return _content; }

  /// The tile image; nothing shows nothing.
  void SetSprite(const std::optional<engine::Sprite>& sprite);
  void SetBackgroundColor(engine::Color color);

  /// Background colour (0, 0, 0, 0), no image.
  void OnSpawn() override;
  void OnDespawn() override {}
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::SpriteRenderer* _background = nullptr;
  engine::SpriteRenderer* _content = nullptr;
};

}  // namespace kolo
