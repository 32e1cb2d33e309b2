/*
 * Keeps the pointers to the display's four listeners, which other code reads through the getters,
 * and redirects them when the object is cloned.
 */
#include "presentation/game_hud_manager.hpp"

#include "engine/clone_map.hpp"
#include "presentation/bonus_remain_listener.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/score_text_listener.hpp"

namespace kolo {

void GameHUDManager::SetListeners(kolo::LifeRemainListener* life, kolo::RingRemainListener* rings,
                                  kolo::ScoreTextListener* score,
                                  kolo::BonusRemainListener* bonus) {
  _lifeRemainListener = life;
  _ringRemainListener = rings;
  _scoreTextListener = score;
  _bonusRemainListener = bonus;
}

// The defaulted copy constructor takes the four pointers as they stand, so a listener field added
// later needs its own line here, or a clone would keep the original's listener.
void GameHUDManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_ringRemainListener);
  map.Remap(_lifeRemainListener);
  map.Remap(_scoreTextListener);
  map.Remap(_bonusRemainListener);
}

}  // namespace kolo
