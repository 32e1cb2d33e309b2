/*
 * Tries a requested ball position against the map, the free room and the spikes, and only then
 * overwrites the ball's components, so a refusal leaves the ball untouched.
 */
#include "solve/ball_placement.hpp"

#include "common/room_probe.hpp"
#include "level/kolo_const.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {

std::string FormText(BallForm form) {
  return form == BallForm::LargeBall ? "large ball" : "small ball";
}

std::string PlaceBall(GameSession& session, const LevelData& level,
                      const BallPlacement& placement) {
  using K = KoloConst;
  const Cell c = placement.cell;
  // Comes first, so that the probe is only asked about cells of the map.
  if (c.col < 0 || c.row < 0 || c.col >= level.mTileMapWidth || c.row >= level.mTileMapHeight)
    return "cell " + CellText(c) + " is outside the map";
  RoomProbe probe(level);
  const Room room = probe.At(c, placement.form);
  if (room == Room::Blocked)
    return "no room for the " + FormText(placement.form) + " at " + CellText(c);
  if (room == Room::Deadly)
    return "the " + FormText(placement.form) + " would touch a spike at " + CellText(c);
  GameContext& game = session.contexts()->game();
  GameEntity* ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  if (ball == nullptr) return "the level set-up made no ball";
  // The cell's top-left corner in pixels: column 3 gives x = 3 * TILE_SIZE.
  ball->ReplacePosition(c.col * K::TILE_SIZE, c.row * K::TILE_SIZE);
  ball->ReplaceBall(placement.form);
  ball->ReplaceVelocity(0, 0);
  ball->isGrounded(false);
  // Time and flag are set as a pair, the time at its full length, so the bonus starts from here.
  if (placement.gravityUp) {
    ball->ReplaceGravityBonusTime(K::BONUS_DURATION);
    ball->isGravityBonus(true);
  }
  return "";
}

}  // namespace kolo::level
