/*
 * Writes an entity's score into a text widget, with the link helper's lambda and the listener
 * callback both ending in OnScore. Without a widget, score changes are ignored.
 */
#include "presentation/score_text_listener.hpp"

#include <string>

#include "engine/clone_map.hpp"
#include "engine/text.hpp"
#include "presentation/entity_listener_link.hpp"

namespace kolo {

void ScoreTextListener::OnLink() {
  LinkEntityListener(ViewEntity(), &GameEntity::score, &GameEntity::AddScoreListener, this,
                     [this](GameEntity& e, const ScoreComponent& c) { OnScore(e, c.value); });
}

void ScoreTextListener::OnScore(GameEntity&, int value) {
  if (_text != nullptr) _text->text(std::to_string(value));
}

void ScoreTextListener::RemapReferences(const engine::CloneMap& map) {
  // Points a copy at its own text widget rather than the template's.
  map.Remap(_text);
}

}  // namespace kolo
