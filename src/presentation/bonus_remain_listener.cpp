/*
 * Keeps a bar image in step with the bonus times of the linked entity. Linking registers for the
 * change and removal events of the three times, and each event leads to the same full
 * recomputation from the entity. The values passed with the events are ignored, since the longest
 * time can only be found by comparing all three.
 */
#include "presentation/bonus_remain_listener.hpp"

#include <algorithm>

#include "engine/clone_map.hpp"
#include "engine/image.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void BonusRemainListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  entity->AddGravityBonusTimeListener(this);
  entity->AddJumpBonusTimeListener(this);
  entity->AddSpeedBonusTimeListener(this);
  entity->AddGravityBonusTimeRemovedListener(this);
  entity->AddJumpBonusTimeRemovedListener(this);
  entity->AddSpeedBonusTimeRemovedListener(this);
  Refresh();
}

void BonusRemainListener::OnGravityBonusTime(GameEntity&, int) {
  Refresh();
}
void BonusRemainListener::OnJumpBonusTime(GameEntity&, int) {
  Refresh();
}
void BonusRemainListener::OnSpeedBonusTime(GameEntity&, int) {
  Refresh();
}
void BonusRemainListener::OnGravityBonusTimeRemoved(GameEntity&) {
  Refresh();
}
void BonusRemainListener::OnSpeedBonusTimeRemoved(GameEntity&) {
  Refresh();
}
void BonusRemainListener::OnJumpBonusTimeRemoved(GameEntity&) {
  Refresh();
}

void BonusRemainListener::Refresh() {
  GameEntity* ball = ViewEntity();
  if (ball == nullptr || _progressImage == nullptr) return;
  const int gravity = ball->hasGravityBonusTime() ? ball->gravityBonusTime()->remain : 0;
  const int jump = ball->hasJumpBonusTime() ? ball->jumpBonusTime()->remain : 0;
  const int speed = ball->hasSpeedBonusTime() ? ball->speedBonusTime()->remain : 0;
  // A time without its component counts as 0, so times of 100, 250 and none give 250 / 400 =
  // 0.625.
  const int longest = std::max({gravity, jump, speed});
  _progressImage->fillAmount(static_cast<float>(longest) / kFullBarSteps);
}

// The copy constructor takes over the image pointer as it is, so it has to be remapped after
// cloning.
void BonusRemainListener::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_progressImage);
}

}  // namespace kolo
