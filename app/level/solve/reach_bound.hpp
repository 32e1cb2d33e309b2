#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/check_report.hpp"
#include "level/level_data.hpp"
#include "world/ball_form.hpp"

namespace kolo::level {

/// Where a ball can still go, over-approximated from the map: a walk of the ball's centre
/// cell that never misses a cell the rules can take the ball to, so a ring or the exit it
/// does not reach can never be reached. It is generous everywhere the rules are subtle:
///
/// - every cell but a full block (brick, rubber, bonus, inflator and deflator blocks) lets
///   the centre through, either form, diagonals included: slopes, spikes, ring halves, the
///   closed exit, moving-spike areas;
/// - the ball moves sideways and falls freely, and climbs (against gravity) only so many
///   cells since it last stood: standing means a cell that is not empty just under the
///   centre cell (two rows for the large ball, whose box reaches further) or in the centre
///   cell itself, or water there. From brick-like ground a jump climbs at most
///   `JumpCells(form, flat)` cells (the jump's speed with the large ball's drift, under the
///   form's gravity, as a sum of whole steps); from rubber or slopes, under water, and with
///   the jump bonus the climb has no bound (landings on rubber with up held raise every
///   jump until the speed limit);
/// - a gravity block within a cell gives the turned-over walk (which may end at any time,
///   with the climb a fall upward at full speed leaves), a jump block the unbounded climb,
///   an inflator or deflator within a cell the other form;
/// - a spike within a cell, fixed or the rectangle of a moving one, may kill: the walk goes
///   on from the revival point the ball would come back at, or from any revival point the
///   walk touched before (in the form it touched it), standing still, normal gravity;
/// - a ring is taken by touching one of its cells or a neighbour, a small ring by the small
///   ball only; the exit by touching one of its cells or a neighbour, whatever the rings.
class ReachBound {
 public:
  /// Where the walk starts: the state of the running game, reduced.
  struct Start {
    Cell cell;  ///< of the ball's centre
    BallForm form = BallForm::SmallBall;
    bool gravityUp = false;
    bool jumpBonus = false;
    int climbCells = 0;           ///< cells the ball can still rise, as `ClimbFrom` says
    std::optional<Cell> respawn;  ///< where a death brings the ball back
    BallForm respawnForm = BallForm::SmallBall;
    std::vector<Cell> freshRevivals;  ///< revival points not yet touched
  };

  /// A ring the walk is asked about: its cells and whether only the small ball takes it.
  struct Target {
    std::vector<Cell> cells;
    bool smallOnly = false;
  };

  struct Reach {
    std::vector<bool> targets;  ///< in the order asked
    bool exit = false;
  };

  explicit ReachBound(const LevelData& level);

  /// Cells a jump climbs at most from brick-like ground, per form; `flat` when the ball
  /// rests on full blocks (its centre then sits at a known height in its cell).
  static int JumpCells(BallForm form, bool flat);
  /// Cells a ball still rises at most with vertical speed `vy` (tenths of a pixel a step,
  /// negative upward; turned over with `gravityUp`), `grounded` or not, with jump offset
  /// `jumpOffset` ready for its next jump.
  static int ClimbFrom(BallForm form, bool gravityUp, bool grounded, int vy, int jumpOffset);

  Reach Walk(const Start& start, const std::vector<Target>& targets) const;

 private:
  enum CellKind : uint8_t { kOpen, kSolidish, kBlock };
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < _w && row < _h; }
  int Index(int col, int row) const { return col + row * _w; }
  bool Passable(int col, int row) const;
  /// How far the ball climbs from standing at (col, row): 0 when it does not stand there.
  int Support(int col, int row, BallForm form, bool up) const;
  bool Near(int col, int row, const std::vector<uint8_t>& marks) const;

  int _w;
  int _h;
  int _unbounded;
  std::vector<uint8_t> _kind;
  std::vector<uint8_t> _wet;
  std::vector<uint8_t> _springy;  ///< rubber and slopes
  std::vector<uint8_t> _deadly;   ///< spikes and moving-spike areas
  std::vector<uint8_t> _gravity;
  std::vector<uint8_t> _jump;
  std::vector<uint8_t> _inflate;
  std::vector<uint8_t> _deflate;
  std::vector<uint8_t> _exit;
};

}  // namespace kolo::level
