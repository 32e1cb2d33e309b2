/*
 * Redirects the sprite renderer reference when a view is copied, so the copy draws on its own
 * renderer.
 */
#include "presentation/sprite_view_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/sprite_renderer.hpp"

namespace kolo {

void SpriteViewListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_renderer);
}

}  // namespace kolo
