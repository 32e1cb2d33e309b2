/*
 * Gathers the input flags into one bit set and gives the same set to every ball. Execute has to
 * come before Cleanup within a step, otherwise the flags are gone before they are read.
 */
#include "physics/movement_input_system.hpp"

#include "level/kolo_const.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

MovementInputSystem::MovementInputSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : _context(contexts.game()), _group(_context.GetGroup(GameMatcher::Ball())) {}

void MovementInputSystem::Execute() {
  int direction = KoloConst::MOVE_STAT;
  // The flags are tested independently, so opposite ones do not cancel: up with right gives 8 | 2
  // = 10, left with right gives 3.
  if (_context.isMoveUpInput()) direction |= KoloConst::MOVE_UP;
  if (_context.isMoveDownInput()) direction |= KoloConst::MOVE_DOWN;
  if (_context.isMoveRightInput()) direction |= KoloConst::MOVE_RIGHT;
  if (_context.isMoveLeftInput()) direction |= KoloConst::MOVE_LEFT;
  _group.GetEntities(_buffer);
  for (GameEntity* ball : _buffer)
    ball->ReplaceDirection(direction);
}

void MovementInputSystem::Cleanup() {
  _context.isMoveUpInput(false);
  _context.isMoveDownInput(false);
  _context.isMoveRightInput(false);
  _context.isMoveLeftInput(false);
}

}  // namespace kolo
