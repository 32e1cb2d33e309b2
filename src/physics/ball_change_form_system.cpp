#include "physics/ball_change_form_system.hpp"

#include <array>

#include "level/kolo_const.hpp"
#include "physics/game_utilities.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

namespace {

struct GrowthDirection {
  int dx;  // multiples of the distance b
  int dy;
};

// Up first, then the two upper diagonals, then down and the two lower diagonals.
constexpr std::array<GrowthDirection, 6> kGrowthOrder{{
    {0, -1},
    {-1, -1},
    {1, -1},
    {0, 1},
    {-1, 1},
    {1, 1},
}};

}  // namespace

BallChangeFormSystem::BallChangeFormSystem(Contexts& contexts,
                                           IServiceProvider& /*serviceProvider*/)
    : CustomReactiveSystem(contexts.game(),
                           contexts.game().GetGroup(GameMatcher::AllOf(
                               {&GameMatcher::BallChangeForm(), &GameMatcher::Ball()}))),
      _gameContext(contexts.game()) {}

void BallChangeFormSystem::Execute(std::span<GameEntity* const> entities) {
  for (GameEntity* entity : entities) {
    const BallChangeFormComponent* request = entity->ballChangeForm();
    if (request == nullptr) continue;
    const BallForm target = request->targetForm;
    if (target != entity->ball()->value) {
      if (target == BallForm::LargeBall) {
        EnlargeBall(*entity, _gameContext);
      } else {
        ShrinkBall(*entity, _gameContext);
      }
    }
    // The probes of the change may have requested again; that request goes too.
    if (entity->hasBallChangeForm()) entity->RemoveBallChangeForm();
  }
}

void BallChangeFormSystem::EnlargeBall(GameEntity& ballEntity, GameContext& gameContext) {
  constexpr int kHalf = KoloConst::HALF_ENLARGED_SIZE;
  ballEntity.ReplaceBall(BallForm::LargeBall);
  const int x0 = ballEntity.position()->x;
  const int y0 = ballEntity.position()->y;
  for (int b = 2; b <= kMaxGrowthDistance; ++b) {
    for (const GrowthDirection& direction : kGrowthOrder) {
      const int x = WrapAdd(x0, direction.dx * b);
      const int y = WrapAdd(y0, direction.dy * b);
      if (GameUtilities::BallCollision(ballEntity, gameContext, WrapAdd(x, kHalf),
                                       WrapAdd(y, kHalf))) {
        ballEntity.ReplacePosition(x, y);
        return;
      }
    }
  }
  // No room within reach: growing would wedge the ball into the walls, so it stays small.
  ballEntity.ReplaceBall(BallForm::SmallBall);
}

void BallChangeFormSystem::ShrinkBall(GameEntity& ballEntity, GameContext& gameContext) {
  constexpr int kHalf = KoloConst::HALF_NORMAL_SIZE;
  ballEntity.ReplaceBall(BallForm::SmallBall);
  const int x0 = ballEntity.position()->x;
  const int y0 = ballEntity.position()->y;
  int y = y0;
  // The small ball keeps the large one's centre height when it can, else rises by two.
  if (GameUtilities::BallCollision(ballEntity, gameContext, WrapAdd(x0, kHalf), WrapAdd(y0, 8))) {
    y = WrapAdd(y0, 2);
  } else if (GameUtilities::BallCollision(ballEntity, gameContext, WrapAdd(x0, kHalf),
                                          WrapAdd(y0, 4))) {
    y = WrapSub(y0, 2);
  }
  ballEntity.ReplacePosition(x0, y);
}

}  // namespace kolo
