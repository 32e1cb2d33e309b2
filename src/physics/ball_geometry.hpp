#pragma once

#include <cstdint>

namespace kolo {

class GameEntity;
struct MoveSpikeData;

/// A rectangle of level pixels with every edge included, worked out in 64 bits so that
/// no int input can overflow.
struct PixelBox {
  int64_t left, top, right, bottom;
};

/// The shapes of the collision probe: the ball's square and masks against the cells of
/// the tile map, and the one touch rule every test of rectangles uses. Pure functions:
/// nothing here reads the map or changes an entity.
///
/// Coordinates are level pixels, x to the right and y downward; cell (column c, row r)
/// covers x in 12c..12c+11 and y in 12r..12r+11. The ball's square has the size s = 16 for
/// `LargeBall` and s = 12 otherwise (without a `BallComponent` it counts as small); its
/// top-left pixel is (`globalBallX`, `globalBallY`).
class BallGeometry {
 public:
  BallGeometry() = delete;

  /// The touch rule: two rectangles touch when each reaches the other, edges included
  /// (a.right >= b.left, a.bottom >= b.top, b.right >= a.left, b.bottom >= a.top).
  static bool Touch(const PixelBox& a, const PixelBox& b) {
    return a.right >= b.left && a.bottom >= b.top && b.right >= a.left && b.bottom >= a.top;
  }

  /// Side of the ball's square: 16 for the large ball, 12 otherwise.
  static int64_t BallSize(const GameEntity& ball);

  /// The ball's square extended by one pixel to the right and below, as the touch rule
  /// sees it: (x, y) to (x + s, y + s).
  static PixelBox BallBox(const GameEntity& ball, int64_t globalBallX, int64_t globalBallY);

  /// True when a solid pixel of the ball's mask lies on the full cell at row `iy`,
  /// column `ix`.
  static bool SquareCollide(const GameEntity& ball, int globalBallX, int globalBallY, int iy,
                            int ix);

  /// True when a solid pixel of the ball's mask lies on the solid half of slope code `k`
  /// (30..37) in row `i`, column `j`; the diagonal belongs to the solid half. False for
  /// any other `k`.
  static bool TriangleCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i,
                              int j, int k);

  /// True when the ball touches the thin strip of code `k` in row `i`, column `j`: x 4..8
  /// of the cell (full height) for floor and ceiling spikes and inflators, the exit and
  /// the upright halves of small rings and of active large rings; y 4..8 (full width) for
  /// wall spikes and inflators and the flat halves of those rings; the whole cell
  /// (0..12) for any other code.
  static bool ThinCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i, int j,
                          int k);

  /// True when the ball touches the rim of ring half `k` (13..28) in row `i`, column `j`;
  /// false for any other code.
  static bool EdgeCollide(const GameEntity& ball, int globalBallX, int globalBallY, int i, int j,
                          int k);

  /// The 24-pixel square a moving spike covers at its present offset.
  static PixelBox SpikeBox(const MoveSpikeData& spike);
};

}  // namespace kolo
