/*
 * Sets the image and background tint of a pooled tile view, skipping a renderer that is not
 * assigned.
 */
#include "presentation/draw_tile.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"

namespace kolo {

void DrawTile::SetSprite(const std::optional<engine::Sprite>& sprite) {
  if (_content != nullptr) _content->sprite(sprite);
}

void DrawTile::SetBackgroundColor(engine::Color color) {
  if (_background != nullptr) _background->color(color);
}

// Clears what the previous use of this pooled view left behind.
void DrawTile::OnSpawn() {
  SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
  SetSprite(std::nullopt);
}

void DrawTile::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_background);
  map.Remap(_content);
}

}  // namespace kolo
