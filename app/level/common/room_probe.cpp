/*
 * Puts a temporary ball into a private game context and translates the collision probe's answer
 * into a Room; probes share the map, not the ball.
 */
#include "common/room_probe.hpp"

#include "level/kolo_const.hpp"
#include "physics/game_utilities.hpp"

namespace kolo::level {

RoomProbe::RoomProbe(const LevelData& level) : _level(level) {
  _contexts.game().ReplaceMap(&_level);
}

Room RoomProbe::At(Cell cell, BallForm form) {
  using K = KoloConst;
  GameContext& game = _contexts.game();
  GameEntity* ball = game.CreateEntity();
  ball->ReplaceBall(form);
  // BallCollision is given the ball's centre, so half its size is added to the cell's corner.
  const int half = form == BallForm::LargeBall ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  const bool free = GameUtilities::BallCollision(*ball, game, cell.col * K::TILE_SIZE + half,
                                                 cell.row * K::TILE_SIZE + half);
  // Read before Destroy; a death outranks whatever the probe returned.
  const bool dead = ball->hasDeath();
  ball->Destroy();
  if (dead) return Room::Deadly;
  return free ? Room::Clear : Room::Blocked;
}

}  // namespace kolo::level
