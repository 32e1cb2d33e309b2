#include "solve/reach_bound.hpp"

#include <algorithm>
#include <cstdlib>

#include "level/kolo_const.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

// The large ball's jump grows by this much for each step it spends in the air, and a
// landing on plain ground sets it back: so a jump from the ground has it once.
constexpr int kLargeDrift = 5;
// Fastest a ball falls (the small ball's limit; the large one's is lower).
constexpr int kFastestFall = K::NORMAL_MAX_GRAVITY;

int Gravity(BallForm form) {
  return form == BallForm::LargeBall ? K::LARGE_GRAVITY_ACCELL : K::NORMAL_GRAVITY_ACCELL;
}

/// Cells a ball rising at `speed` (tenths of a pixel a step) crosses at most: the whole
/// pixels of every step (the movement takes speed / 10 of them) until gravity has taken
/// the speed, when the first crossing comes after `firstPx` pixels.
int CellsRisen(int speed, int gravity, int firstPx) {
  int pixels = 0;
  for (int v = speed; v > 0; v -= gravity)
    pixels += v / 10;
  return pixels < firstPx ? 0 : (pixels - firstPx) / K::TILE_SIZE + 1;
}

// A ball resting on a flat floor has its centre this far below its cell's top: the first
// crossing upward comes one pixel further. Anywhere else a crossing may come at once.
int FirstCrossing(BallForm form, bool flat) {
  if (!flat) return 1;
  return (form == BallForm::LargeBall ? K::TILE_SIZE - K::HALF_ENLARGED_SIZE
                                      : K::TILE_SIZE - K::HALF_NORMAL_SIZE) +
         1;
}

int Base(int code) {
  return code & 0xFF3F;
}

}  // namespace

int ReachBound::JumpCells(BallForm form, bool flat) {
  const int speed = -K::JUMP_STRENGTH + (form == BallForm::LargeBall ? kLargeDrift : 0);
  return CellsRisen(speed, Gravity(form), FirstCrossing(form, flat));
}

int ReachBound::ClimbFrom(BallForm form, bool gravityUp, bool grounded, int vy, int jumpOffset) {
  if (grounded) {
    const int speed =
        -K::JUMP_STRENGTH + std::abs(jumpOffset) + (form == BallForm::LargeBall ? kLargeDrift : 0);
    return CellsRisen(speed, Gravity(form), 1);
  }
  const int rising = gravityUp ? vy : -vy;
  return rising > 0 ? CellsRisen(rising, Gravity(form), 1) : 0;
}

ReachBound::ReachBound(const LevelData& level)
    : _w(level.mTileMapWidth), _h(level.mTileMapHeight), _unbounded(level.mTileMapHeight + 2) {
  const size_t n = level.tileMap.size();
  _kind.assign(n, kOpen);
  _wet.assign(n, 0);
  _springy.assign(n, 0);
  _deadly.assign(n, 0);
  _gravity.assign(n, 0);
  _jump.assign(n, 0);
  _inflate.assign(n, 0);
  _deflate.assign(n, 0);
  _exit.assign(n, 0);
  for (int row = 0; row < _h; ++row) {
    for (int col = 0; col < _w; ++col) {
      const int code = level.GetTile(col, row);
      const int base = Base(code);
      const size_t k = static_cast<size_t>(Index(col, row));
      _wet[k] = (code & K::ID_WATER_FLAG) != 0 ? 1 : 0;
      const bool block = base == K::ID_BRICK_RED || base == K::ID_BRICK_BLUE ||
                         (base >= K::ID_SPEED && base <= K::ID_JUMP_RIGHT_WALL);
      const bool open = base == K::ID_EMPTY_SPACE || base == K::ID_RESPAWN_GEM ||
                        base == K::ID_RESPAWN_INDICATOR || base == K::ID_EXTRA_LIFE || base == 11 ||
                        base == 12;
      _kind[k] = block ? kBlock : open ? kOpen : kSolidish;
      _springy[k] = base == K::ID_BRICK_BLUE ||
                    (base >= K::ID_TRIANGLE_TOP_LEFT && base <= K::ID_RUBBER_TRIANGLE_BOT_LEFT);
      _deadly[k] = (base >= K::ID_SPIKE_FLOOR && base <= K::ID_SPIKE_RIGHT_WALL) ||
                   base == K::ID_MOVING_SPIKE_TILE;
      _gravity[k] = base >= K::ID_GRAVITY_FLOOR && base <= K::ID_GRAVITY_RIGHT_WALL;
      _jump[k] = base >= K::ID_JUMP_FLOOR && base <= K::ID_JUMP_RIGHT_WALL;
      _inflate[k] = base >= K::ID_INFLATOR_FLOOR && base <= K::ID_INFLATOR_RIGHT_WALL;
      _deflate[k] = base >= K::ID_DEFLATOR_FLOOR && base <= K::ID_DEFLATOR_RIGHT_WALL;
      _exit[k] = base == K::ID_EXIT_TILE;
    }
  }
}

bool ReachBound::Passable(int col, int row) const {
  return Inside(col, row) && _kind[static_cast<size_t>(Index(col, row))] != kBlock;
}

bool ReachBound::Near(int col, int row, const std::vector<uint8_t>& marks) const {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Inside(col + dx, row + dy) && marks[static_cast<size_t>(Index(col + dx, row + dy))] != 0)
        return true;
  return false;
}

int ReachBound::Support(int col, int row, BallForm form, bool up) const {
  const int down = up ? -1 : 1;
  if (_wet[static_cast<size_t>(Index(col, row))] != 0) return _unbounded;
  bool stands = _kind[static_cast<size_t>(Index(col, row))] != kOpen;
  bool flat = !stands;
  bool springy = _springy[static_cast<size_t>(Index(col, row))] != 0;
  // What the ball's box rests on: the cells under the centre cell, and under its
  // neighbours where the box reaches over them (their own cell is no block).
  const int reach = form == BallForm::LargeBall ? 2 : 1;
  for (int dx = -1; dx <= 1; ++dx) {
    const int c = col + dx;
    if (dx != 0 && Inside(c, row) && _kind[static_cast<size_t>(Index(c, row))] == kBlock) continue;
    for (int d = 1; d <= reach; ++d) {
      const int r = row + d * down;
      if (!Inside(c, r)) {
        stands = true;
        break;
      }
      const size_t k = static_cast<size_t>(Index(c, r));
      if (_kind[k] != kOpen) {
        stands = true;
        if (_kind[k] != kBlock) flat = false;
        if (_springy[k] != 0) springy = true;
        break;
      }
    }
  }
  if (!stands) return 0;
  return springy ? _unbounded : JumpCells(form, flat);
}

ReachBound::Reach ReachBound::Walk(const Start& start, const std::vector<Target>& targets) const {
  Reach reach;
  reach.targets.assign(targets.size(), false);
  // Rings by cell, for the test at each visited cell: bit 1 any form, bit 2 small only.
  std::vector<std::vector<int>> ringsNear(static_cast<size_t>(_w * _h));
  for (size_t t = 0; t < targets.size(); ++t) {
    for (const Cell c : targets[t].cells) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!Inside(c.col + dx, c.row + dy)) continue;
          std::vector<int>& list = ringsNear[static_cast<size_t>(Index(c.col + dx, c.row + dy))];
          if (std::find(list.begin(), list.end(), static_cast<int>(t)) == list.end())
            list.push_back(static_cast<int>(t));
        }
      }
    }
  }
  std::vector<uint8_t> fresh(static_cast<size_t>(_w * _h), 0);
  for (const Cell c : start.freshRevivals)
    if (Inside(c.col, c.row)) fresh[static_cast<size_t>(Index(c.col, c.row))] = 1;

  // A node: cell, form, mode (1 gravity turned over, 2 jump bonus); the best climb seen.
  const auto node = [&](int cell, BallForm form, int mode) {
    return (static_cast<size_t>(cell) * 2 + (form == BallForm::LargeBall ? 1 : 0)) * 4 +
           static_cast<size_t>(mode);
  };
  std::vector<int> best(static_cast<size_t>(_w * _h) * 8, -1);
  struct Item {
    int cell;
    BallForm form;
    int mode;
    int climb;
  };
  std::vector<Item> work;
  const auto push = [&](int col, int row, BallForm form, int mode, int climb) {
    if (!Passable(col, row)) return;
    const int cell = Index(col, row);
    int& seen = best[node(cell, form, mode)];
    if (climb <= seen) return;
    seen = climb;
    work.push_back({cell, form, mode, climb});
  };
  struct Respawn {
    Cell cell;
    BallForm form;
  };
  std::vector<Respawn> respawns;
  if (start.respawn) respawns.push_back({*start.respawn, start.respawnForm});
  bool mayDie = false;
  const auto addRespawn = [&](Cell cell, BallForm form) {
    for (const Respawn& r : respawns)
      if (r.cell.col == cell.col && r.cell.row == cell.row && r.form == form) return;
    respawns.push_back({cell, form});
    if (mayDie) push(cell.col, cell.row, form, 0, 0);
  };

  push(start.cell.col, start.cell.row, start.form,
       (start.gravityUp ? 1 : 0) | (start.jumpBonus ? 2 : 0),
       start.jumpBonus ? _unbounded : start.climbCells);
  const int revertClimb = CellsRisen(kFastestFall, K::LARGE_GRAVITY_ACCELL, 1);
  while (!work.empty()) {
    const Item it = work.back();
    work.pop_back();
    if (it.climb < best[node(it.cell, it.form, it.mode)]) continue;  // bettered since
    const int col = it.cell % _w;
    const int row = it.cell / _w;
    const bool up = (it.mode & 1) != 0;
    const bool high = (it.mode & 2) != 0;
    for (const int t : ringsNear[static_cast<size_t>(it.cell)])
      if (!targets[static_cast<size_t>(t)].smallOnly || it.form == BallForm::SmallBall)
        reach.targets[static_cast<size_t>(t)] = true;
    if (Near(col, row, _exit)) reach.exit = true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Inside(col + dx, row + dy) && fresh[static_cast<size_t>(Index(col + dx, row + dy))])
          addRespawn({col + dx, row + dy}, it.form);
    if (!mayDie && Near(col, row, _deadly)) {
      mayDie = true;
      for (const Respawn& r : respawns)
        push(r.cell.col, r.cell.row, r.form, 0, 0);
    }

    int climb = std::max(it.climb, Support(col, row, it.form, up));
    if (high && climb > 0) climb = _unbounded;
    // Changes of form and bonus where a block is within reach.
    if (Near(col, row, _inflate) && it.form == BallForm::SmallBall)
      push(col, row, BallForm::LargeBall, it.mode, climb);
    if (Near(col, row, _deflate) && it.form == BallForm::LargeBall)
      push(col, row, BallForm::SmallBall, it.mode, climb);
    if (Near(col, row, _gravity))
      push(col, row, it.form, it.mode | 1, std::max(climb, revertClimb));
    if (Near(col, row, _jump)) push(col, row, it.form, it.mode | 2, _unbounded);
    if (up) push(col, row, it.form, it.mode & ~1, std::max(climb, revertClimb));
    if (high) push(col, row, it.form, it.mode & ~2, climb);

    const int rise = up ? 1 : -1;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        if (dy == rise) {
          if (climb > 0) push(col + dx, row + dy, it.form, it.mode, climb - 1);
        } else {
          push(col + dx, row + dy, it.form, it.mode, climb);
        }
      }
    }
  }
  return reach;
}

}  // namespace kolo::level
