#include "physics/game_utilities.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/ball_geometry.hpp"
#include "physics/tile_effects.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

namespace {

using K = KoloConst;
using G = BallGeometry;
constexpr int64_t kTile = K::TILE_SIZE;
constexpr int kCodeBits = 0xFF3F;  // water and drawing bits play no part in a cell's code

/// True for a cell inside the map whose code, read in place, is empty space: TestCell
/// answers such a cell with the flag it is given.
inline bool IsEmptyCellInMap(const LevelData& level, int iy, int ix) {
  if (iy < 0 || iy >= level.mTileMapHeight || ix < 0 || ix >= level.mTileMapWidth) return false;
  const std::size_t index =
      static_cast<std::size_t>(ix) +
      static_cast<std::size_t>(iy) * static_cast<std::size_t>(level.mTileMapWidth);
  return index < level.tileMap.size() && (level.tileMap[index] & kCodeBits) == K::ID_EMPTY_SPACE;
}

}  // namespace

bool GameUtilities::BallCollision(GameEntity& entity, GameContext& context, int x, int y) {
  return BallCollision(entity, context, *context.map()->levelData, x, y);
}

namespace {

/// The half-size of the ball's square: 8 for the large ball, 6 otherwise.
inline int HalfOf(const GameEntity& entity) {
  const BallComponent* form = entity.ball();
  return form != nullptr && form->value == BallForm::LargeBall ? K::HALF_ENLARGED_SIZE
                                                               : K::HALF_NORMAL_SIZE;
}

/// The whole probe: every cell of the square, column by column, with its effects.
[[gnu::noinline]] bool FullProbe(GameEntity& entity, GameContext& context, const LevelData& level,
                                 int x, int y) {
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
  const int gx = static_cast<int>(globalBallX);
  const int gy = static_cast<int>(globalBallY);

  // No tile effect changes the map, so the codes are read in place for the whole probe.
  bool free = true;
  const int64_t width = level.mTileMapWidth;
  const bool inside =
      firstColumn >= 0 && lastColumn < width && firstRow >= 0 && lastRow < level.mTileMapHeight &&
      static_cast<uint64_t>(width) * static_cast<uint64_t>(lastRow + 1) <= level.tileMap.size();
  if (inside) {
    // Every cell lies in the map: walk the codes by address, column by column.
    const int16_t* top = level.tileMap.data() + firstRow * width + firstColumn;
    for (int64_t column = firstColumn; column <= lastColumn; ++column, ++top) {
      const int16_t* cell = top;
      for (int64_t row = firstRow; row <= lastRow; ++row, cell += width) {
        // Empty space leaves the result as it is; most probed cells hold it.
        if ((*cell & kCodeBits) == K::ID_EMPTY_SPACE) continue;
        free = GameUtilities::TestCell(entity, context, level, gx, gy, static_cast<int>(row),
                                       static_cast<int>(column), free);
      }
    }
    return free;
  }
  for (int64_t column = firstColumn; column <= lastColumn; ++column) {
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      const int iy = static_cast<int>(row);
      const int ix = static_cast<int>(column);
      if (IsEmptyCellInMap(level, iy, ix)) continue;
      free = GameUtilities::TestCell(entity, context, level, gx, gy, iy, ix, free);
    }
  }
  return free;
}

}  // namespace

bool GameUtilities::EmptyCellsUnder(const LevelData& level, int half, int x, int y,
                                    CentreBox& centres) {
  // Right of and below the map's origin, where division by the cell size needs no sign
  // care, and far enough from the int limits that nothing below can overflow.
  constexpr unsigned kLimit = 1u << 29;
  const unsigned h = static_cast<unsigned>(half);
  const unsigned left = static_cast<unsigned>(x) - h;
  const unsigned top = static_cast<unsigned>(y) - h;
  if (left > kLimit || top > kLimit) return false;  // also when x or y is below half
  const unsigned firstColumn = left / kTile;
  const unsigned lastColumn = (left + 2 * h - 1) / kTile;
  const unsigned firstRow = top / kTile;
  const unsigned lastRow = (top + 2 * h - 1) / kTile;
  const std::size_t width = static_cast<unsigned>(level.mTileMapWidth);
  // The square spans at most three columns; each row's codes are read as one 64-bit word
  // of four, so the map must hold three codes past the last one read.
  if (lastColumn >= width || lastRow >= static_cast<unsigned>(level.mTileMapHeight) ||
      width * std::size_t{lastRow} + firstColumn + 4 > level.tileMap.size()) {
    return false;
  }
  // The rule bits of the codes of columns firstColumn..lastColumn within a word.
  constexpr uint64_t kRuleBits = 0xFF3F'FF3F'FF3F'FF3Full;
  const uint64_t columns = kRuleBits >> (16 * (3 - (lastColumn - firstColumn)));
  const int16_t* row = level.tileMap.data() + firstRow * width + firstColumn;
  uint64_t codes = 0;
  for (unsigned r = firstRow; r <= lastRow; ++r, row += width) {
    uint64_t word;
    std::memcpy(&word, row, sizeof word);
    codes |= word;
  }
  // Little-endian (x86, WebAssembly): the first column is the word's low 16 bits.
  static_assert(std::endian::native == std::endian::little);
  if ((codes & columns) != 0) return false;
  // Every centre whose square lies on these same cells or on fewer of them.
  centres.left = static_cast<int>(kTile * firstColumn + h);
  centres.right = static_cast<int>(kTile * (lastColumn + 1) - h);
  centres.top = static_cast<int>(kTile * firstRow + h);
  centres.bottom = static_cast<int>(kTile * (lastRow + 1) - h);
  return true;
}

bool GameUtilities::BallCollision(GameEntity& entity, GameContext& context, const LevelData& level,
                                  int x, int y) {
  CentreBox centres;
  if (EmptyCellsUnder(level, HalfOf(entity), x, y, centres)) return true;
  return FullProbe(entity, context, level, x, y);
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

  bool Thin() const { return G::ThinCollide(ball, globalBallX, globalBallY, iy, ix, code); }
  bool Edge() const { return G::EdgeCollide(ball, globalBallX, globalBallY, iy, ix, code); }
  bool Small() const { return !TileEffects::IsLarge(ball); }
};

bool BrickTile(const Probe& p, bool flag) {
  if (G::SquareCollide(p.ball, p.globalBallX, p.globalBallY, p.iy, p.ix)) {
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
  const PixelBox ball = G::BallBox(p.ball, p.globalBallX, p.globalBallY);
  if (!G::Touch(G::SpikeBox(*spike->moveSpike()->data), ball)) return flag;
  TileEffects::Kill(p.ball);
  return false;
}

// Ring halves 13..28. Small rings stop the large ball at their strip; the rim of a ring
// half stops either ball. A ring is credited to the cell of its entity: the TOP or LEFT
// half. Inactive rings are taken already: they collect nothing.
bool RingTile(const Probe& p, bool flag) {
  const int code = p.code;
  // An inactive large ring's top and flat halves: only the rim counts.
  if (code == K::ID_LARGE_HOOP_INACTIVE_VERT_TOP || code == K::ID_LARGE_HOOP_INACTIVE_HORIZ_LEFT ||
      code == K::ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT) {
    return flag && !p.Edge();
  }
  if (code == K::ID_LARGE_HOOP_INACTIVE_VERT_BOTTOM || !p.Thin()) return flag;
  switch (code) {
    case K::ID_HOOP_ACTIVE_VERT_TOP:
    case K::ID_HOOP_ACTIVE_HORIZ_LEFT:
    case K::ID_HOOP_ACTIVE_HORIZ_RIGHT: {
      if (!p.Small()) return false;
      const bool rim = p.Edge();
      const int column = code == K::ID_HOOP_ACTIVE_HORIZ_RIGHT ? p.ix - 1 : p.ix;
      TileEffects::CollectRing(p.ball, p.context, column, p.iy);
      return flag && !rim;
    }
    case K::ID_HOOP_ACTIVE_VERT_BOTTOM:
      if (!p.Small()) return false;
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy - 1);
      return flag;
    case K::ID_HOOP_INACTIVE_VERT_TOP:
    case K::ID_HOOP_INACTIVE_HORIZ_LEFT:
    case K::ID_HOOP_INACTIVE_HORIZ_RIGHT:
      return p.Small() && flag && !p.Edge();
    case K::ID_HOOP_INACTIVE_VERT_BOTTOM:
      return p.Small() && flag;
    case K::ID_LARGE_HOOP_ACTIVE_VERT_TOP:
    case K::ID_LARGE_HOOP_ACTIVE_HORIZ_RIGHT: {
      const bool rim = p.Edge();
      const int column = code == K::ID_LARGE_HOOP_ACTIVE_HORIZ_RIGHT ? p.ix - 1 : p.ix;
      TileEffects::CollectRing(p.ball, p.context, column, p.iy);
      return flag && !rim;
    }
    case K::ID_LARGE_HOOP_ACTIVE_VERT_BOTTOM:
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy - 1);
      return flag;
    default:  // ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT: a touched rim blocks and collects nothing
      if (p.Edge()) return false;
      TileEffects::CollectRing(p.ball, p.context, p.ix, p.iy);
      return flag;
  }
}

bool SlopeTile(const Probe& p, bool flag) {
  if (!G::TriangleCollide(p.ball, p.globalBallX, p.globalBallY, p.iy, p.ix, p.code)) {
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
  const int code = tile & kCodeBits;
  if (code == K::ID_EMPTY_SPACE) return flag;  // most cells the ball passes: asked first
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
  return G::SquareCollide(ballEntity, globalBallX, globalBallY, iy, ix);
}

bool GameUtilities::TriangleCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                    int i, int j, int k) {
  return G::TriangleCollide(ballEntity, globalBallX, globalBallY, i, j, k);
}

bool GameUtilities::ThinCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                int i, int j, int k) {
  return G::ThinCollide(ballEntity, globalBallX, globalBallY, i, j, k);
}

bool GameUtilities::EdgeCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY,
                                int i, int j, int k) {
  return G::EdgeCollide(ballEntity, globalBallX, globalBallY, i, j, k);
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
  return G::Touch({i, j, k, l}, {i1, j1, k1, l1});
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
