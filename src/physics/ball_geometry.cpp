#include "physics/ball_geometry.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "physics/tile_effects.hpp"
#include "world/game_entity.hpp"

namespace kolo {

namespace {

using K = KoloConst;
constexpr int64_t kTile = K::TILE_SIZE;
constexpr int64_t kThin = K::THIN_TILE_SIZE;

// Masks as rows of bits: bit x of row y is pixel (x, y), so one AND tests a whole row of
// the ball against a whole row of a cell.
template <std::size_t N>
struct RowBits {
  std::array<uint32_t, N> rows{};
};

template <std::size_t N>
constexpr RowBits<N> BitsOf(const std::array<std::array<uint8_t, N>, N>& mask) {
  RowBits<N> bits;
  for (std::size_t y = 0; y < N; ++y)
    for (std::size_t x = 0; x < N; ++x)
      if (mask[y][x] != 0) bits.rows[y] |= uint32_t{1} << x;
  return bits;
}

constexpr RowBits<16> kLargeBall = BitsOf(K::LARGE_BALL_DATA);
constexpr RowBits<12> kSmallBall = BitsOf(K::SMALL_BALL_DATA);
constexpr RowBits<12> kFullCell = [] {
  RowBits<12> bits;
  for (uint32_t& row : bits.rows)
    row = (uint32_t{1} << kTile) - 1;
  return bits;
}();

// The one slope mask mirrored into an orientation: cell pixel (u, v) is solid when
// TRI_TILE_DATA[|v - b|][|u - a|] is, with (a, b) one of the four corners' (0 or 11).
constexpr RowBits<12> Slope(int a, int b) {
  RowBits<12> bits;
  for (int v = 0; v < kTile; ++v)
    for (int u = 0; u < kTile; ++u)
      if (K::TRI_TILE_DATA[v > b ? v - b : b - v][u > a ? u - a : a - u] != 0)
        bits.rows[static_cast<std::size_t>(v)] |= uint32_t{1} << u;
  return bits;
}
constexpr RowBits<12> kSlopeTopLeft = Slope(11, 11);
constexpr RowBits<12> kSlopeTopRight = Slope(0, 11);
constexpr RowBits<12> kSlopeBottomRight = Slope(0, 0);
constexpr RowBits<12> kSlopeBottomLeft = Slope(11, 0);

// True when a solid pixel of the ball, its top-left `dx`, `dy` pixels from the cell's
// origin, lies on a solid pixel of the cell. Rows of the ball outside the cell, and the
// bits a shift moves past the cell's 12 columns, take no part.
template <std::size_t N>
bool MaskOverlap(const RowBits<N>& ball, const RowBits<12>& cell, int64_t dx, int64_t dy) {
  constexpr int64_t n = static_cast<int64_t>(N);
  if (dx <= -n || dx >= kTile || dy <= -n || dy >= kTile) return false;
  const int64_t firstRow = std::max<int64_t>(dy, 0);
  const int64_t lastRow = std::min<int64_t>(dy + n, kTile);
  const int shift = static_cast<int>(dx);
  for (int64_t v = firstRow; v < lastRow; ++v) {
    const uint32_t row = ball.rows[static_cast<std::size_t>(v - dy)];
    const uint32_t placed = shift >= 0 ? row << shift : row >> -shift;
    if ((placed & cell.rows[static_cast<std::size_t>(v)]) != 0) return true;
  }
  return false;
}

bool BallOverlapsCell(const GameEntity& ball, int globalBallX, int globalBallY, int row, int column,
                      const RowBits<12>& cell) {
  const int64_t dx = int64_t{globalBallX} - kTile * column;
  const int64_t dy = int64_t{globalBallY} - kTile * row;
  if (TileEffects::IsLarge(ball)) return MaskOverlap(kLargeBall, cell, dx, dy);
  return MaskOverlap(kSmallBall, cell, dx, dy);
}

constexpr uint64_t CodeSet(std::initializer_list<int> codes) {
  uint64_t set = 0;
  for (int code : codes)
    set |= uint64_t{1} << code;
  return set;
}

// Codes whose thin strip runs vertically, x 4..8 of the cell: floor and ceiling spikes
// and inflators, the exit, the upright halves of small rings and of active large rings.
constexpr uint64_t kVerticalStrips =
    CodeSet({K::ID_SPIKE_FLOOR, K::ID_SPIKE_CEILING, K::ID_EXIT_TILE, K::ID_HOOP_ACTIVE_VERT_TOP,
             K::ID_HOOP_ACTIVE_VERT_BOTTOM, K::ID_HOOP_INACTIVE_VERT_TOP,
             K::ID_HOOP_INACTIVE_VERT_BOTTOM, K::ID_LARGE_HOOP_ACTIVE_VERT_TOP,
             K::ID_LARGE_HOOP_ACTIVE_VERT_BOTTOM, K::ID_INFLATOR_FLOOR, K::ID_INFLATOR_CEILING});
// Codes whose strip runs horizontally, y 4..8: wall spikes and inflators, the flat halves
// of small rings and of active large rings. Inactive large rings use the whole cell.
constexpr uint64_t kHorizontalStrips = CodeSet(
    {K::ID_SPIKE_LEFT_WALL, K::ID_SPIKE_RIGHT_WALL, K::ID_HOOP_ACTIVE_HORIZ_LEFT,
     K::ID_HOOP_ACTIVE_HORIZ_RIGHT, K::ID_HOOP_INACTIVE_HORIZ_LEFT, K::ID_HOOP_INACTIVE_HORIZ_RIGHT,
     K::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT, K::ID_LARGE_HOOP_ACTIVE_HORIZ_RIGHT,
     K::ID_INFLATOR_LEFT_WALL, K::ID_INFLATOR_RIGHT_WALL});

bool InSet(uint64_t set, int k) {
  return k >= 0 && k < 64 && ((set >> k) & 1) != 0;
}

// Rim rectangle of ring half k (13..28) in the cell whose top-left pixel is (x, y). The
// rims lie on the cell's centre line; the far rim of a flat ring 11 pixels in.
PixelBox RimOf(int k, int64_t x, int64_t y) {
  constexpr int64_t down = K::HOOP_EDGE_DOWN_BY;
  constexpr int64_t in = K::HOOP_EDGE_IN_BY;
  switch (k) {
    case K::ID_HOOP_ACTIVE_VERT_TOP:
    case K::ID_HOOP_INACTIVE_VERT_TOP:
      return {x + down, y, x + down, y + 1};  // the top rim of a small upright ring
    case K::ID_LARGE_HOOP_ACTIVE_VERT_TOP:
    case K::ID_LARGE_HOOP_INACTIVE_VERT_TOP:
      return {x + down, y - 1, x + down, y};  // a large ring's top rim, one pixel above
    case K::ID_HOOP_ACTIVE_VERT_BOTTOM:
    case K::ID_HOOP_INACTIVE_VERT_BOTTOM:
    case K::ID_LARGE_HOOP_ACTIVE_VERT_BOTTOM:
    case K::ID_LARGE_HOOP_INACTIVE_VERT_BOTTOM:
      return {x + down, y + in, x + down, y + kTile};  // the bottom rim of upright rings
    case K::ID_HOOP_ACTIVE_HORIZ_LEFT:
    case K::ID_HOOP_INACTIVE_HORIZ_LEFT:
    case K::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT:
    case K::ID_LARGE_HOOP_INACTIVE_HORIZ_LEFT:
      return {x, y + down, x + 1, y + down};  // the left rim of flat rings
    default:                                  // the right halves of flat rings: the right rim
      return {x + in, y + down, x + kTile, y + down};
  }
}

}  // namespace

int64_t BallGeometry::BallSize(const GameEntity& ball) {
  return TileEffects::IsLarge(ball) ? K::ENLARGED_SIZE : K::NORMAL_SIZE;
}

PixelBox BallGeometry::BallBox(const GameEntity& ball, int64_t globalBallX, int64_t globalBallY) {
  const int64_t size = BallSize(ball);
  return {globalBallX, globalBallY, globalBallX + size, globalBallY + size};
}

bool BallGeometry::SquareCollide(const GameEntity& ball, int globalBallX, int globalBallY, int iy,
                                 int ix) {
  return BallOverlapsCell(ball, globalBallX, globalBallY, iy, ix, kFullCell);
}

bool BallGeometry::TriangleCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i,
                                   int j, int k) {
  const RowBits<12>* cell = nullptr;
  switch (k) {
    case K::ID_TRIANGLE_TOP_LEFT:
    case K::ID_RUBBER_TRIANGLE_TOP_LEFT:
      cell = &kSlopeTopLeft;
      break;
    case K::ID_TRIANGLE_TOP_RIGHT:
    case K::ID_RUBBER_TRIANGLE_TOP_RIGHT:
      cell = &kSlopeTopRight;
      break;
    case K::ID_TRIANGLE_BOT_RIGHT:
    case K::ID_RUBBER_TRIANGLE_BOT_RIGHT:
      cell = &kSlopeBottomRight;
      break;
    case K::ID_TRIANGLE_BOT_LEFT:
    case K::ID_RUBBER_TRIANGLE_BOT_LEFT:
      cell = &kSlopeBottomLeft;
      break;
    default:
      return false;
  }
  return BallOverlapsCell(ball, globalBallX, globalBallY, i, j, *cell);
}

bool BallGeometry::ThinCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i,
                               int j, int k) {
  const int64_t x = kTile * j;
  const int64_t y = kTile * i;
  PixelBox strip{x, y, x + kTile, y + kTile};
  if (InSet(kVerticalStrips, k)) {
    strip.left = x + kThin;
    strip.right = x + 2 * kThin;
  } else if (InSet(kHorizontalStrips, k)) {
    strip.top = y + kThin;
    strip.bottom = y + 2 * kThin;
  }
  return Touch(strip, BallBox(ball, globalBallX, globalBallY));
}

bool BallGeometry::EdgeCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i,
                               int j, int k) {
  if (k < K::ID_HOOP_ACTIVE_VERT_TOP || k > K::ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT) return false;
  return Touch(RimOf(k, kTile * j, kTile * i), BallBox(ball, globalBallX, globalBallY));
}

PixelBox BallGeometry::SpikeBox(const MoveSpikeData& spike) {
  const int64_t left = kTile * spike.mMOTopLeftX + spike.mMOOffsetX;
  const int64_t top = kTile * spike.mMOTopLeftY + spike.mMOOffsetY;
  return {left, top, left + K::SPIKE_SIZE, top + K::SPIKE_SIZE};
}

}  // namespace kolo
