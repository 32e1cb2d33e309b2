/*
 * Counts the rings still to collect and switches a row of icons to match. OnLink fetches the group
 * of ring collectors, and each notice recounts from that group and the map's level data instead of
 * using the value passed in.
 */
#include "presentation/ring_remain_listener.hpp"

#include "engine/clone_map.hpp"
#include "engine/scene_object.hpp"
#include "level/level_data.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

void RingRemainListener::OnLink() {
  GameEntity* entity = ViewEntity();
  GameContext* context = View()->gameContext();
  if (entity == nullptr || context == nullptr) return;
  // Set before Refresh, which would otherwise count no collected rings.
  _ringCollectorGroup = &context->GetGroup(GameMatcher::RingCollected());
  Refresh();
  entity->AddAnyRingCollectedListener(this);
}

void RingRemainListener::OnAnyRingCollected(GameEntity&, int) {
  Refresh();
}

void RingRemainListener::Refresh() {
  int collected = 0;
  if (_ringCollectorGroup != nullptr) {
    for (ecs::Entity* e : _ringCollectorGroup->entities())
      collected += static_cast<GameEntity*>(e)->ringCollected()->value;
  }
  GameContext* context = View() != nullptr ? View()->gameContext() : nullptr;
  const int total = context != nullptr && context->hasMap() && context->map()->levelData != nullptr
                        ? context->map()->levelData->mTotalNumRings
                        : 0;
  _remaining = total - collected;
  for (std::size_t j = 0; j < items.size(); ++j) {
    // With 5 rings in total and 2 collected, icons 0 to 2 show. The cast keeps the comparison
    // signed, so a negative remainder hides all icons.
    if (items[j] != nullptr) items[j]->SetActive(static_cast<int>(j) < _remaining);
  }
}

void RingRemainListener::RemapReferences(const engine::CloneMap& map) {
  for (auto*& item : items)
    item = map.Map(item);
}

}  // namespace kolo
