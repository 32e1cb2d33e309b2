#pragma once

namespace kolo {

class GameContext;
class GameEntity;
struct LevelData;

/// The ball's one collision probe against the tile map: which cells it tests and what
/// each tile code does on contact (the tile dispatch). The shapes it tests with live in
/// BallGeometry; the shape tests here forward to it. Stateless: every function is static.
///
/// Coordinates are level pixels, x to the right and y downward; cell (column c, row r)
/// covers x in 12c..12c+11 and y in 12r..12r+11. The ball's square has the size s = 16 for
/// `LargeBall` and s = 12 otherwise; `globalBallX`/`globalBallY` are its top-left pixel. A
/// rectangle "touches" the ball when it reaches into the ball's square extended by one
/// pixel to the right and below (all four comparisons include equality).
///
/// Every function expects `ballEntity` to be the ball (its `BallComponent` gives the form;
/// without one it counts as the small ball). The functions that take a context expect the
/// context's `MapComponent` to hold the level being played.
class GameUtilities {
 public:
  GameUtilities() = delete;

  /// May the ball, in its current form, stand with its centre at pixel (x, y)? Tests every
  /// cell under the ball's square, column by column from the left and top to bottom within
  /// a column, each with `TestTile`, also after a cell has blocked, so every cell under
  /// the square applies its effect in that order. Not a pure query: it sets the ball's
  /// collision flags and applies the tile effects (rings, revival points, lives, bonuses,
  /// form requests, death, the exit) even for a position the caller then rejects.
  /// Cells outside the map block. Allocates nothing.
  static bool BallCollision(GameEntity& entity, GameContext& context, int x, int y);
  /// `BallCollision` on `level`, the record the context's map holds, already looked up.
  static bool BallCollision(GameEntity& entity, GameContext& context, const LevelData& level, int x,
                            int y);

  /// Ball centres (inclusive bounds, level pixels).
  struct CentreBox {
    int left, right, top, bottom;
  };
  /// True when the square of half-size `half` centred on (x, y) lies inside the map on
  /// cells that all hold empty space: then BallCollision there is true and has no effect,
  /// and so it is for every centre in `centres` (set here), whose squares lie on those
  /// cells or on fewer of them. False when that is not known (a cell outside the map or
  /// not empty, or a centre left of or above half a square from the map's origin).
  static bool EmptyCellsUnder(const LevelData& level, int half, int x, int y, CentreBox& centres);

  /// Tests the cell at row `iy`, column `ix` for the ball with top-left
  /// (`globalBallX`, `globalBallY`) and applies the cell's flags and effects. `flag` is the
  /// probe's running result. Returns false when the cell blocks, otherwise `flag` or
  /// `flag` reduced by a ring rim; never true when `flag` is false. A cell outside the map
  /// returns false without effect. The water and drawing bits of the code are ignored; a
  /// base code outside 1..54 is free space.
  static bool TestTile(GameEntity& ballEntity, GameContext& context, int globalBallX,
                       int globalBallY, int iy, int ix, bool flag);

  /// `TestTile` on the level record `level`, the one the context's map holds, already
  /// looked up.
  static bool TestCell(GameEntity& ballEntity, GameContext& context, const LevelData& level,
                       int globalBallX, int globalBallY, int iy, int ix, bool flag);

  /// True when a solid pixel of the ball's mask lies on the full cell at row `iy`,
  /// column `ix`.
  static bool SquareCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY, int iy,
                            int ix);

  /// True when a solid pixel of the ball's mask lies on the solid half of slope code `k`
  /// (30..37; TOP_LEFT, TOP_RIGHT, BOT_RIGHT, BOT_LEFT, then the rubber ones) in row `i`,
  /// column `j`. The diagonal belongs to the solid half. False for any other `k`.
  static bool TriangleCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY, int i,
                              int j, int k);

  /// True when the ball touches the thin strip of code `k` in row `i`, column `j`, as
  /// BallGeometry::ThinCollide tells (inactive large rings use the whole cell).
  static bool ThinCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY, int i,
                          int j, int k);

  /// True when the ball touches the rim of ring half `k` (13..28) in row `i`, column `j`;
  /// false for any other code.
  static bool EdgeCollide(const GameEntity& ballEntity, int globalBallX, int globalBallY, int i,
                          int j, int k);

  /// The first entity, in the order of the context's group of `MoveSpike` entities, whose
  /// patrol rectangle holds column `i`, row `j` (bounds: top-left inclusive, bottom-right
  /// exclusive); nullptr when none. The entity stays owned by the context. Allocates
  /// nothing.
  static GameEntity* FindSpikeIndex(GameContext& context, int i, int j);

  /// Touch test of the rectangles (i, j)-(k, l) and (i1, j1)-(k1, l1), edges included:
  /// k1 >= i, l1 >= j, k >= i1 and l >= j1. Exact for every int input.
  static bool RectCollide(int i, int j, int k, int l, int i1, int j1, int k1, int l1);

  /// Collects the ring whose entity has the grid id of cell (`cellX`, `cellY`): marks it
  /// collected, adds 1 to the ball's ring count and 500 to its score (each from 0 when the
  /// ball lacks the component; sums wrap as 32-bit two's complement). Does nothing when
  /// the cell lies outside the map, holds no entity, holds an entity that is not a ring,
  /// or the ring is already collected.
  static void CollectRing(GameEntity& ballEntity, GameContext& context, int cellX, int cellY);

  /// Reaches the revival point of cell (`cellX`, `cellY`): marks it collected, sets the
  /// ball's revival data to that cell and the ball's current form, and adds 200 to the
  /// score. Does nothing under the same conditions as `CollectRing`.
  static void CollectRevivalPoint(GameEntity& ballEntity, GameContext& context, int cellX,
                                  int cellY);

  /// Takes the life pickup of cell (`cellX`, `cellY`): marks it collected, sets the ball's
  /// lives to min(lives + 1, 5) (1 without a `LifeComponent`; the + 1 wraps) and adds 1000
  /// to the score, also when the lives are already at the cap. Does nothing under the same
  /// conditions as `CollectRing`.
  static void CollectLifePickup(GameEntity& ballEntity, GameContext& context, int cellX, int cellY);
};

}  // namespace kolo
