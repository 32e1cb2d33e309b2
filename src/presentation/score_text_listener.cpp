#include "presentation/score_text_listener.hpp"

#include <string>

#include "engine/clone_map.hpp"
#include "engine/text.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void ScoreTextListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  if (const ScoreComponent* score = entity->score()) OnScore(*entity, score->value);
  entity->AddScoreListener(this);
}

void ScoreTextListener::OnScore(GameEntity&, int value) {
  if (_text != nullptr) _text->text(std::to_string(value));
}

void ScoreTextListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_text);
}

}  // namespace kolo
