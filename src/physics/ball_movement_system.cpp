#include "physics/ball_movement_system.hpp"

#include "level/kolo_const.hpp"
#include "physics/game_utilities.hpp"
#include "physics/water_test.hpp"
#include "world/game_matcher.hpp"
#include "world/wrapping_int.hpp"

namespace kolo {

namespace {

using K = KoloConst;

// Tenths of a pixel per pixel: a speed v moves |v| / 10 whole pixels.
constexpr uint32_t kSubPixels = 10;
// Speeds strictly inside (-20, 20) at a landing give the minimum rebound.
constexpr int kMinReboundBand = 20;
// Rising out of water at a speed within [-20, 21] stops the large ball dead.
constexpr int kSurfaceStopLow = -20;
constexpr int kSurfaceStopHigh = 21;
// The corner slide needs a horizontal speed at or below this (signed).
constexpr int kSlideMaxSpeed = 9;
// Jump offset change per step of a large ball without the jump bonus.
constexpr int kLargeJumpDrift = 5;

ecs::Matcher MovingBalls() {
  ecs::Matcher matcher =
      GameMatcher::AllOf({&GameMatcher::Ball(), &GameMatcher::Mass(), &GameMatcher::Position()});
  matcher.NoneOf({GameComponentsLookup::Death, GameComponentsLookup::GameOver});
  return matcher;
}

}  // namespace

BallMovementSystem::BallMovementSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : _context(contexts.game()), _group(_context.GetGroup(MovingBalls())) {}

void BallMovementSystem::Execute() {
  _group.GetEntities(_buffer);
  if (_buffer.empty()) return;
  _level = _context.map()->levelData;
  for (GameEntity* ball : _buffer)
    MoveBall(*ball);
}

void BallMovementSystem::MoveBall(GameEntity& ball) {
  Motion m = Load(ball);
  if (StepVertically(m)) Land(m);
  ApplyGravity(m);
  Accelerate(m);
  DriftJump(m);
  Jump(m);
  StepHorizontally(m);
  WriteBack(m);
}

BallMovementSystem::Motion BallMovementSystem::Load(GameEntity& ball) const {
  Motion m{};
  m.ball = &ball;
  if (const VelocityComponent* velocity = ball.velocity()) {
    m.vx = velocity->x;
    m.vy = velocity->y;
  }
  m.half = ball.ball()->value == BallForm::LargeBall ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  m.cx = WrapAdd(ball.position()->x, m.half);
  m.cy = WrapAdd(ball.position()->y, m.half);
  m.dir = ball.direction() != nullptr ? ball.direction()->value : 0;
  m.jo = ball.jumpOffset() != nullptr ? ball.jumpOffset()->value : 0;
  m.waterColumn = m.cx / K::TILE_SIZE;
  m.gravityBonus = ball.isGravityBonus();
  m.maxGravity = ball.mass()->maxGravityVelocity;
  m.gravityAccel = ball.mass()->gravityAccel;
  return m;
}

bool BallMovementSystem::Probe(const Motion& m, int x, int y) {
  // Most probes move a pixel from the last one, onto the same empty cells: those are
  // answered from the box of centres known free, which the map (never changed by play)
  // keeps true.
  if (m.half == _freeHalf && _level == _freeLevel && x >= _free.left && x <= _free.right &&
      y >= _free.top && y <= _free.bottom) {
    return true;
  }
  if (GameUtilities::EmptyCellsUnder(*_level, m.half, x, y, _free)) {
    _freeHalf = m.half;
    _freeLevel = _level;
    return true;
  }
  return GameUtilities::BallCollision(*m.ball, _context, *_level, x, y);
}

bool BallMovementSystem::StepVertically(Motion& m) {
  // The bound is read again at every pass: a ceiling hit or surfacing changes vy.
  for (int j = 0; j < MagnitudeDiv(m.vy, kSubPixels); ++j) {
    const int py = WrapAdd(m.cy, Sign(m.vy));
    if (Probe(m, m.cx, py)) {
      m.ball->isGrounded(false);
      m.cy = py;
      if (m.maxGravity == K::UWATER_LARGE_MAX_GRAVITY) Surface(m, py);
      continue;
    }
    SlideOverCorner(m, py);
    if (m.vy > 0 || (m.vy < 0 && m.gravityBonus)) return true;
    // Ceiling: bounce back down at half the speed. A slide made in this pass stands.
    m.vy = WrapNeg(m.vy) / 2;
  }
  return false;
}

void BallMovementSystem::Surface(Motion& m, int probeRow) const {
  if (IsWaterCell(*_level, m.waterColumn, probeRow / K::TILE_SIZE)) return;
  if (m.vy < kSurfaceStopLow || m.vy > kSurfaceStopHigh) {
    m.vy >>= 1;  // halves rounding toward negative infinity
  } else {
    m.vy = 0;
  }
}

void BallMovementSystem::SlideOverCorner(Motion& m, int probeRow) {
  const SlideControlComponent* slide = m.ball->slideControl();
  const int s = slide != nullptr ? slide->value : 0;
  if (s != 0 || m.vx > kSlideMaxSpeed || !m.ball->isCollisionFlag()) return;
  // Right is tried before left, so a ball on a peak always slides right first.
  for (const int dx : {1, -1}) {
    const int x = WrapAdd(m.cx, dx);
    if (Probe(m, x, probeRow)) {
      m.ball->isCollisionFlag(false);
      m.cx = x;
      m.cy = probeRow;
      return;
    }
  }
}

void BallMovementSystem::Land(Motion& m) const {
  GameEntity& ball = *m.ball;
  ball.isGrounded(true);
  if (ball.isCollisionRubberFlag() && (m.dir & K::MOVE_UP) != 0) {
    ball.isCollisionRubberFlag(false);
    m.jo = WrapAdd(m.jo, m.gravityBonus ? -K::JUMP_STRENGTH_INC : K::JUMP_STRENGTH_INC);
  } else {
    const JumpBonusTimeComponent* jumpBonus = ball.jumpBonusTime();
    if (jumpBonus == nullptr || jumpBonus->remain == 0) m.jo = 0;
  }
  if (m.vy > -kMinReboundBand && m.vy < kMinReboundBand) {
    m.vy = m.gravityBonus ? -K::MIN_KOLO_SPEED : K::MIN_KOLO_SPEED;
  } else {
    m.vy = WrapMul(m.vy, K::KOLO_NUMERATOR) / K::KOLO_DENOMINATOR;
  }
}

void BallMovementSystem::ApplyGravity(Motion& m) const {
  const int accel = m.gravityAccel;
  const int max = m.maxGravity;
  const bool grounded = m.ball->isGrounded();
  // Buoyancy (accel -2) acts whether or not the ball rests on something, but clamps only
  // in its own row; a ball already rising faster falls to the second row.
  if (!m.gravityBonus) {
    if (accel == K::LARGE_UWATER_GRAVITY_ACCELL && m.vy > max) {
      m.vy = WrapAdd(m.vy, accel);
      if (m.vy < max) m.vy = max;
    } else if (!grounded && m.vy < max) {
      m.vy = WrapAdd(m.vy, accel);
      if (m.vy > max) m.vy = max;
    }
  } else {
    if (accel == K::LARGE_UWATER_GRAVITY_ACCELL && m.vy < max) {
      m.vy = WrapAdd(m.vy, accel);
      if (m.vy > max) m.vy = max;
    } else if (!grounded && m.vy > max) {
      m.vy = WrapAdd(m.vy, accel);
      if (m.vy < max) m.vy = max;
    }
  }
}

void BallMovementSystem::Accelerate(Motion& m) const {
  GameEntity& ball = *m.ball;
  int limit = K::MAX_HORZ_SPEED;
  if (const SpeedBonusTimeComponent* bonus = ball.speedBonusTime()) {
    const int remain = WrapSub(bonus->remain, 1);
    ball.ReplaceSpeedBonusTime(remain);
    limit = K::MAX_HORZ_BONUS_SPEED;  // also in the step that ends the bonus
    if (remain < 1) ball.RemoveSpeedBonusTime();
  }
  // The limit is tested before adding, and friction takes over at or above it even with
  // the arrow held; right wins when both are held.
  if ((m.dir & K::MOVE_RIGHT) != 0 && m.vx < limit) {
    m.vx = WrapAdd(m.vx, K::HORZ_ACCELL);
  } else if ((m.dir & K::MOVE_LEFT) != 0 && m.vx > -limit) {
    m.vx = WrapSub(m.vx, K::HORZ_ACCELL);
  } else if (m.vx >= 1) {
    m.vx = WrapSub(m.vx, K::FRICTION_DECELL);
  } else if (m.vx <= -1) {
    m.vx = WrapAdd(m.vx, K::FRICTION_DECELL);
  }
}

void BallMovementSystem::DriftJump(Motion& m) const {
  if (m.ball->ball()->value != BallForm::LargeBall || m.ball->hasJumpBonusTime()) return;
  m.jo = WrapAdd(m.jo, m.gravityBonus ? kLargeJumpDrift : -kLargeJumpDrift);
}

void BallMovementSystem::Jump(Motion& m) const {
  if ((m.dir & K::MOVE_UP) == 0 || !m.ball->isGrounded()) return;
  m.vy = WrapAdd(m.gravityBonus ? -K::JUMP_STRENGTH : K::JUMP_STRENGTH, m.jo);
  m.ball->isGrounded(false);
}

void BallMovementSystem::StepHorizontally(Motion& m) {
  const int passes = MagnitudeDiv(m.vx, kSubPixels);
  const int up = m.gravityBonus ? 1 : -1;
  for (int i = 0; i < passes; ++i) {
    const int dx = Sign(m.vx);  // a rebound in an earlier pass turns the ball round
    const int x = WrapAdd(m.cx, dx);
    if (Probe(m, x, m.cy)) {
      m.cx = x;
      continue;
    }
    if (!m.ball->isCollisionFlag()) continue;  // a plain wall: stay, keep the speed
    m.ball->isCollisionFlag(false);
    if (Probe(m, x, WrapAdd(m.cy, up))) {
      m.cx = x;
      m.cy = WrapAdd(m.cy, up);
    } else if (Probe(m, x, WrapSub(m.cy, up))) {
      m.cx = x;
      m.cy = WrapSub(m.cy, up);
    } else {
      m.vx = WrapNeg(m.vx >> 1);
    }
  }
}

void BallMovementSystem::WriteBack(const Motion& m) const {
  m.ball->ReplaceVelocity(m.vx, m.vy);
  m.ball->ReplacePosition(WrapSub(m.cx, m.half), WrapSub(m.cy, m.half));
  m.ball->ReplaceJumpOffset(m.jo);
}

}  // namespace kolo
