/*
 * Steps a small cyclic counter held on each ball, so the phase belongs to the ball and not to the
 * system.
 */
#include "physics/slide_control_update_system.hpp"

#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

SlideControlUpdateSystem::SlideControlUpdateSystem(Contexts& contexts,
                                                   IServiceProvider& /*serviceProvider*/)
    : _group(contexts.game().GetGroup(GameMatcher::Ball())) {}

void SlideControlUpdateSystem::Execute() {
  _group.GetEntities(_buffer);
  for (GameEntity* ball : _buffer) {
    const SlideControlComponent* slide = ball->slideControl();
    // A stored 2 becomes 3 and is reset to 0; a missing component counts as 0 and gives 1.
    int s = WrapAdd(slide != nullptr ? slide->value : 0, 1);
    if (s >= 3) s = 0;
    ball->ReplaceSlideControl(s);
  }
}

}  // namespace kolo
