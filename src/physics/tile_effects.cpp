/*
 * Applies what a touched tile does to the ball: score, death, bonus timers, form requests and
 * pickups. The collect routines share one path: find the cell's entity, check its kind and
 * collected flag, mark it, then credit the ball. State lives in the components, so repeated
 * contact is held off by what an earlier call wrote there.
 */
#include "physics/tile_effects.hpp"

#include <algorithm>
#include <cstdint>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "world/contexts.hpp"
#include "world/game_constants.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

namespace {

using K = KoloConst;

// The pickup entity of a cell, or nullptr. A ring half in the map's first column or row
// credits a cell outside the map: its grid id would name the last cell of the previous
// row (or no cell), so such a cell holds nothing.
GameEntity* PickupAt(GameContext& context, int cellX, int cellY) {
  // The context must already hold a map with level data, as neither pointer is checked.
  const LevelData& level = *context.map()->levelData;
  if (cellX < 0 || cellX >= level.mTileMapWidth || cellY < 0 || cellY >= level.mTileMapHeight) {
    return nullptr;
  }
  return GetEntityWithGridId(context, level.GetIndexOf(cellX, cellY));
}

}  // namespace

bool TileEffects::IsLarge(const GameEntity& ball) {
  const BallComponent* form = ball.ball();
  return form != nullptr && form->value == BallForm::LargeBall;
}

void TileEffects::AddScore(GameEntity& ball, int points) {
  const int score = ball.hasScore() ? ball.score()->value : 0;
  ball.ReplaceScore(WrapAdd(score, points));
}

void TileEffects::Kill(GameEntity& ball) {
  ball.ReplaceDeath(true);
}

void TileEffects::ReachOpenExit(GameEntity& ball) {
  // The component written below doubles as the guard: the ball may touch the strip again, but the
  // exit points are added once.
  if (ball.hasGameOver()) return;
  AddScore(ball, K::EXIT_POINTS);
  ball.ReplaceGameOver(true);
}

void TileEffects::StartSpeedBonus(GameEntity& ball) {
  ball.ReplaceSpeedBonusTime(K::BONUS_DURATION);
}

void TileEffects::StartGravityBonus(GameEntity& ball) {
  ball.ReplaceGravityBonusTime(K::BONUS_DURATION);
}

void TileEffects::StartJumpBonus(GameEntity& ball) {
  ball.ReplaceJumpBonusTime(K::BONUS_DURATION);
}

void TileEffects::RequestShrink(GameEntity& ball) {
  // Only a request is stored. The form itself stays large here, so further contacts before it
  // changes simply write the same request again.
  if (IsLarge(ball)) ball.ReplaceBallChangeForm(BallForm::SmallBall);
}

void TileEffects::RequestGrow(GameEntity& ball) {
  if (!IsLarge(ball)) ball.ReplaceBallChangeForm(BallForm::LargeBall);
}

void TileEffects::CollectRing(GameEntity& ball, GameContext& context, int cellX, int cellY) {
  GameEntity* ring = PickupAt(context, cellX, cellY);
  // The kind is tested before the component is read, since the cell's entity may be a different
  // pickup. The collected flag makes a second contact with the same ring return without credit.
  if (ring == nullptr || !ring->hasRing() || ring->ring()->collected) return;
  ring->ReplaceRing(true);
  const int rings = ball.hasRingCollected() ? ball.ringCollected()->value : 0;
  ball.ReplaceRingCollected(WrapAdd(rings, 1));
  AddScore(ball, K::RING_POINTS);
}

void TileEffects::CollectRevivalPoint(GameEntity& ball, GameContext& context, int cellX,
                                      int cellY) {
  GameEntity* point = PickupAt(context, cellX, cellY);
  if (point == nullptr || !point->hasRevivalPoint() || point->revivalPoint()->collected) return;
  point->ReplaceRevivalPoint(true);
  const BallForm form = ball.hasBall() ? ball.ball()->value : BallForm::SmallBall;
  // The cell is stored in columns and rows, not pixels, together with the form held at this
  // moment; a later change of form does not alter the record.
  ball.ReplaceRevivalData(cellX, cellY, form);
  AddScore(ball, K::GEM_POINTS);
}

void TileEffects::CollectLifePickup(GameEntity& ball, GameContext& context, int cellX, int cellY) {
  GameEntity* pickup = PickupAt(context, cellX, cellY);
  if (pickup == nullptr || !pickup->hasLifePickup() || pickup->lifePickup()->collected) return;
  pickup->ReplaceLifePickup(true);
  // A pickup taken at the cap is still used up and still scores.
  const int lives = ball.hasLife() ? ball.life()->value : 0;
  // From 4 lives the sum is 5 and is kept; from 5 it is 6 and is cut back to 5.
  ball.ReplaceLife(std::min(WrapAdd(lives, 1), GameConstants::MaxLife));
  AddScore(ball, K::LIFE_POINTS);
}

}  // namespace kolo
