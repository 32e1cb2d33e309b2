#include "physics/game_utilities.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/tile_effects.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

namespace {

using K = KoloConst;
constexpr int64_t kTile = K::TILE_SIZE;
constexpr int64_t kThin = K::THIN_TILE_SIZE;

// The geometry is worked out in 64 bits. For every position the rules can reach this is
// the same as 32-bit arithmetic; for absurd inputs it cannot overflow.
struct Box {
  int64_t left, top, right, bottom;
};

bool TouchesBall(const Box& box, int64_t globalBallX, int64_t globalBallY, int64_t size) {
  return box.bottom >= globalBallY && box.right >= globalBallX && box.left <= globalBallX + size &&
         box.top <= globalBallY + size;
}

int64_t BallSize(const GameEntity& ball) {
  return TileEffects::IsLarge(ball) ? K::ENLARGED_SIZE : K::NORMAL_SIZE;
}

// Range of cell pixels [first, last) that a square of `size` pixels starting `offset`
// pixels from the cell's origin covers along one axis.
struct Span {
  int64_t first, last;
};
Span CoveredSpan(int64_t offset, int64_t size) {
  return {std::max<int64_t>(offset, 0),
          std::min<int64_t>(offset < 0 ? size + offset : kTile, kTile)};
}

// True when a solid ball pixel lies on a cell pixel (u, v) for which `cellSolid` holds.
// Columns are the outer loop; the result does not depend on the order.
template <std::size_t N, class CellSolid>
bool MaskOverlap(const std::array<std::array<uint8_t, N>, N>& mask, int64_t dx, int64_t dy,
                 CellSolid cellSolid) {
  const Span us = CoveredSpan(dx, N);
  const Span vs = CoveredSpan(dy, N);
  for (int64_t u = us.first; u < us.last; ++u) {
    for (int64_t v = vs.first; v < vs.last; ++v) {
      if (mask[v - dy][u - dx] != 0 && cellSolid(u, v)) return true;
    }
  }
  return false;
}

template <class CellSolid>
bool BallOverlapsCell(const GameEntity& ball, int globalBallX, int globalBallY, int row, int column,
                      CellSolid cellSolid) {
  const int64_t dx = int64_t{globalBallX} - kTile * column;
  const int64_t dy = int64_t{globalBallY} - kTile * row;
  if (TileEffects::IsLarge(ball)) return MaskOverlap(K::LARGE_BALL_DATA, dx, dy, cellSolid);
  return MaskOverlap(K::SMALL_BALL_DATA, dx, dy, cellSolid);
}

// Codes whose thin strip runs vertically (x 4..8: floor and ceiling spikes and
// inflators, the exit, upright ring halves) or horizontally (y 4..8: wall spikes and
// inflators, flat ring halves), as bit sets over the base codes 0..63.
constexpr uint64_t CodeSet(std::initializer_list<int> codes) {
  uint64_t set = 0;
  for (int code : codes)
    set |= uint64_t{1} << code;
  return set;
}
constexpr uint64_t kVerticalStrips = CodeSet({3, 5, 9, 13, 14, 17, 18, 21, 22, 43, 45});
constexpr uint64_t kHorizontalStrips = CodeSet({4, 6, 15, 16, 19, 20, 23, 24, 44, 46});

bool InSet(uint64_t set, int k) {
  return k >= 0 && k < 64 && ((set >> k) & 1) != 0;
}

// Rim rectangle of ring half k (13..28) in the cell whose top-left pixel is (x, y). The
// rims lie on the cell's centre line; the far rim of a flat ring 11 pixels in.
Box RimOf(int k, int64_t x, int64_t y) {
  constexpr int64_t down = K::HOOP_EDGE_DOWN_BY;
  constexpr int64_t in = K::HOOP_EDGE_IN_BY;
  switch (k) {
    case 13:
    case 17:
      return {x + down, y, x + down, y + 1};
    case 21:
    case 25:
      return {x + down, y - 1, x + down, y};
    case 14:
    case 18:
    case 22:
    case 26:
      return {x + down, y + in, x + down, y + kTile};
    case 15:
    case 19:
    case 23:
    case 27:
      return {x, y + down, x + 1, y + down};
    default:  // 16, 20, 24, 28
      return {x + in, y + down, x + kTile, y + down};
  }
}

}  // namespace

bool GameUtilities::BallCollision(GameEntity& entity, GameContext& context, int x, int y) {
  const int64_t half = TileEffects::IsLarge(entity) ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  const int64_t globalBallX = int64_t{x} - half;
  const int64_t globalBallY = int64_t{y} - half;
  // So far left of or above the map that every cell under the square lies outside it:
  // blocked, and no cell has an effect.
  constexpr int64_t kIntMin = std::numeric_limits<int>::min();
  if (globalBallX < kIntMin || globalBallY < kIntMin) return false;

  // Truncating division: a square up to 11 pixels past the left edge still starts at
  // column 0. Only y is shifted for negative centres, so the row above the map is tested
  // (and blocks) as soon as the centre rises above the top edge.
  const int64_t firstColumn = globalBallX / kTile;
  const int64_t lastColumn = (x + half - 1) / kTile;
  const int64_t shiftedY = y < 0 ? int64_t{y} - kTile : int64_t{y};
  const int64_t firstRow = (shiftedY - half) / kTile;
  const int64_t lastRow = (shiftedY + half - 1) / kTile;

  // No tile effect changes the map, so one look-up serves every cell of the probe.
  const LevelData& level = *context.map()->levelData;
  bool free = true;
  for (int64_t column = firstColumn; column <= lastColumn; ++column) {
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      free = TestCell(entity, context, level, static_cast<int>(globalBallX),
                      static_cast<int>(globalBallY), static_cast<int>(row),
                      static_cast<int>(column), free);
    }
  }
  return free;
}

namespace {

// One probe's view of the cell under test, handed to the dispatch steps below.
struct Probe {
  GameEntity& ball;
  GameContext& context;
  int globalBallX;
  int globalBallY;
  int iy;
  int ix;
  int code;

  bool Thin() const {
    return GameUtilities::ThinCollide(ball, globalBallX, globalBallY, iy, ix, code);
  }
  bool Edge() const {
    return GameUtilities::EdgeCollide(ball, globalBallX, globalBallY, iy, ix, code);
  }
  bool Small() const { return !TileEffects::IsLarge(ball); }
};

bool BrickTile(const Probe& p, bool flag) {
  if (GameUtilities::SquareCollide(p.ball, p.globalBallX, p.globalBallY, p.iy, p.ix)) {
    if (p.code == K::ID_BRICK_BLUE) p.ball.isCollisionRubberFlag(true);
    return false;
  }
  // Only the ball's rounded corner reaches the brick: the movement slides round it.
  p.ball.isCollisionFlag(true);
  return flag;
}

bool ExitTile(const Probe& p, bool flag) {
  GameEntity* exit = p.context.GetGroup(GameMatcher::ExitPoint()).GetSingleEntity<GameEntity>();
  if (exit == nullptr || !exit->exitPoint()->isOpen) return false;
  if (p.Thin()) TileEffects::ReachOpenExit(p.ball);
  return flag;
}

bool MovingSpikeTile(const Probe& p, bool flag) {
  GameEntity* spike = GameUtilities::FindSpikeIndex(p.context, p.ix, p.iy);
  if (spike == nullptr) return flag;
  const MoveSpikeData& data = *spike->moveSpike()->data;
  const int64_t left = kTile * data.mMOTopLeftX + data.mMOOffsetX;
  const int64_t top = kTile * data.mMOTopLeftY + data.mMOOffsetY;
  const Box box{left, top, left + K::SPIKE_SIZE, top + K::SPIKE_SIZE};
  if (!TouchesBall(box, p.globalBallX, p.globalBallY, BallSize(p.ball))) return flag;
  TileEffects::Kill(p.ball);
  return false;
}

// Ring halves 13..28. Small rings (13..20) stop the large ball at their strip; the rim
// of a ring half stops either ball. A ring is credited to the cell of its entity: the
// TOP or LEFT half.
bool RingTile(const Probe& p, bool flag) {
  const int code = p.code;
  if (code == 25 || code == 27 || code == 28) return flag && !p.Edge();
  if (code == 26 || !p.Thin()) return flag;
  switch (code) {
    case 13:
    case 15:
    case 16: {
      if (!p.Small()) return false;
      const bool rim = p.Edge();
      TileEffects::CollectRing(p.ball, p.context, code == 16 ? p.ix - 1 : p.ix, p.iy);
      return flag && !rim;
    }
    case 14:
      if (!p.Small()) return false;
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy - 1);
      return flag;
    case 17:
    case 19:
    case 20:
      return p.Small() && flag && !p.Edge();
    case 18:
      return p.Small() && flag;
    case 21:
    case 24: {
      const bool rim = p.Edge();
      TileEffects::CollectRing(p.ball, p.context, code == 24 ? p.ix - 1 : p.ix, p.iy);
      return flag && !rim;
    }
    case 22:
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy - 1);
      return flag;
    default:  // 23: a touched rim blocks and collects nothing
      if (p.Edge()) return false;
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy);
      return flag;
  }
}

bool SlopeTile(const Probe& p, bool flag) {
  if (!GameUtilities::TriangleCollide(p.ball, p.globalBallX, p.globalBallY, p.iy, p.ix, p.code)) {
    return flag;
  }
  if (p.code >= K::ID_RUBBER_TRIANGLE_TOP_LEFT) p.ball.isCollisionRubberFlag(true);
  p.ball.isCollisionFlag(true);
  return false;
}

bool InRange(int code, int first, int last) {
  return code >= first && code <= last;
}

}  // namespace

bool GameUtilities::TestTile(GameEntity& ballEntity, GameContext& context, int globalBallX,
                             int globalBallY, int iy, int ix, bool flag) {
  return TestCell(ballEntity, context, *context.map()->levelData, globalBallX, globalBallY, iy, ix,
                  flag);
}

bool GameUtilities::TestCell(GameEntity& ballEntity, GameContext& context, const LevelData& level,
                             int globalBallX, int globalBallY, int iy, int ix, bool flag) {
  if (iy < 0 || iy >= level.mTileMapHeight || ix < 0 || ix >= level.mTileMapWidth) return false;
  // Read in place; a record whose codes do not fill its map is refused by GetTile.
  const std::size_t index =
      static_cast<std::size_t>(ix) +
      static_cast<std::size_t>(iy) * static_cast<std::size_t>(level.mTileMapWidth);
  const int tile = index < level.tileMap.size() ? level.tileMap[index] : level.GetTile(ix, iy);
  const int code = tile & 0xFF3F;  // water and drawing bits play no part
  const Probe p{ballEntity, context, globalBallX, globalBallY, iy, ix, code};

  if (code == K::ID_BRICK_RED || code == K::ID_BRICK_BLUE) return BrickTile(p, flag);
  if (InRange(code, K::ID_SPIKE_FLOOR, K::ID_SPIKE_RIGHT_WALL)) {
    if (!p.Thin()) return flag;
    TileEffects::Kill(ballEntity);
    return false;
  }
  if (code == K::ID_RESPAWN_GEM) {
    TileEffects::CollectRevivalPoint(ballEntity, context, ix, iy);
    return flag;
  }
  if (code == K::ID_EXIT_TILE) return ExitTile(p, flag);
  if (code == K::ID_MOVING_SPIKE_TILE) return MovingSpikeTile(p, flag);
  if (InRange(code, K::ID_HOOP_ACTIVE_VERT_TOP, K::ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT)) {
    return RingTile(p, flag);
  }
  if (code == K::ID_EXTRA_LIFE) {
    TileEffects::CollectLifePickup(ballEntity, context, ix, iy);
    return flag;
  }
  if (InRange(code, K::ID_TRIANGLE_TOP_LEFT, K::ID_RUBBER_TRIANGLE_BOT_LEFT)) {
    return SlopeTile(p, flag);
  }
  // The bonus blocks and deflators act on the whole cell and block as whole cells.
  if (code == K::ID_SPEED) {
    TileEffects::StartSpeedBonus(ballEntity);
    return false;
  }
  if (InRange(code, K::ID_DEFLATOR_FLOOR, K::ID_DEFLATOR_RIGHT_WALL)) {
    TileEffects::RequestShrink(ballEntity);
    return false;
  }
  if (InRange(code, K::ID_INFLATOR_FLOOR, K::ID_INFLATOR_RIGHT_WALL)) {
    if (!p.Thin()) return flag;
    TileEffects::RequestGrow(ballEntity);
    return false;
  }
  if (InRange(code, K::ID_GRAVITY_FLOOR, K::ID_GRAVITY_RIGHT_WALL)) {
    TileEffects::StartGravityBonus(ballEntity);
    return false;
  }
  if (InRange(code, K::ID_JUMP_FLOOR, K::ID_JUMP_RIGHT_WALL)) {
    TileEffects::StartJumpBonus(ballEntity);
    return false;
  }
  return flag;  // empty space, 8, 11, 12 and codes outside 1..54
}

bool GameUtilities::SquareCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                  int iy, int ix) {
  return BallOverlapsCell(ballEntity, globalBallX, globalBallY, iy, ix,
                          [](int64_t, int64_t) { return true; });
}

bool GameUtilities::TriangleCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                    int i, int j, int k) {
  // (A, B) mirrors the one bottom-right slope mask into the code's orientation.
  int64_t a = 0;
  int64_t b = 0;
  switch (k) {
    case K::ID_TRIANGLE_TOP_LEFT:
    case K::ID_RUBBER_TRIANGLE_TOP_LEFT:
      a = 11, b = 11;
      break;
    case K::ID_TRIANGLE_TOP_RIGHT:
    case K::ID_RUBBER_TRIANGLE_TOP_RIGHT:
      a = 0, b = 11;
      break;
    case K::ID_TRIANGLE_BOT_RIGHT:
    case K::ID_RUBBER_TRIANGLE_BOT_RIGHT:
      a = 0, b = 0;
      break;
    case K::ID_TRIANGLE_BOT_LEFT:
    case K::ID_RUBBER_TRIANGLE_BOT_LEFT:
      a = 11, b = 0;
      break;
    default:
      return false;
  }
  return BallOverlapsCell(ballEntity, globalBallX, globalBallY, i, j, [a, b](int64_t u, int64_t v) {
    return K::TRI_TILE_DATA[v > b ? v - b : b - v][u > a ? u - a : a - u] != 0;
  });
}

bool GameUtilities::ThinCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                int i, int j, int k) {
  const int64_t x = kTile * j;
  const int64_t y = kTile * i;
  Box strip{x, y, x + kTile, y + kTile};
  if (InSet(kVerticalStrips, k)) {
    strip.left = x + kThin;
    strip.right = x + 2 * kThin;
  } else if (InSet(kHorizontalStrips, k)) {
    strip.top = y + kThin;
    strip.bottom = y + 2 * kThin;
  }
  return TouchesBall(strip, globalBallX, globalBallY, BallSize(ballEntity));
}

bool GameUtilities::EdgeCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                int i, int j, int k) {
  if (k < K::ID_HOOP_ACTIVE_VERT_TOP || k > K::ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT) return false;
  return TouchesBall(RimOf(k, kTile * j, kTile * i), globalBallX, globalBallY,
                     BallSize(ballEntity));
}

GameEntity* GameUtilities::FindSpikeIndex(GameContext& context, int i, int j) {
  // Nothing changes while walking, so the live member list serves without a copy.
  for (ecs::Entity* member : context.GetGroup(GameMatcher::MoveSpike()).entities()) {
    auto* spike = static_cast<GameEntity*>(member);
    const MoveSpikeData* data = spike->moveSpike()->data;
    if (data == nullptr) continue;
    if (data->mMOTopLeftX <= i && i < data->mMOBotRightX && data->mMOTopLeftY <= j &&
        j < data->mMOBotRightY) {
      return spike;
    }
  }
  return nullptr;
}

bool GameUtilities::RectCollide(int i, int j, int k, int l, int i1, int j1, int k1, int l1) {
  return k1 >= i && l1 >= j && k >= i1 && l >= j1;
}

void GameUtilities::CollectRing(GameEntity& ballEntity, GameContext& context, int cellX,
                                int cellY) {
  TileEffects::CollectRing(ballEntity, context, cellX, cellY);
}

void GameUtilities::CollectRevivalPoint(GameEntity& ballEntity, GameContext& context, int cellX,
                                        int cellY) {
  TileEffects::CollectRevivalPoint(ballEntity, context, cellX, cellY);
}

void GameUtilities::CollectLifePickup(GameEntity& ballEntity, GameContext& context, int cellX,
                                      int cellY) {
  TileEffects::CollectLifePickup(ballEntity, context, cellX, cellY);
}

}  // namespace kolo
