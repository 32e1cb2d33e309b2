// Rules on the tile codes themselves: the map's shape, the codes, the rings and the exit.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "check/check_rules.hpp"
#include "level/kolo_const.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

// Callers pass cells inside the map only; CheckRingHalf tests its partner's position before
// asking.
int Base(const LevelData& level, int col, int row) {
  return BaseCode(level.GetTile(col, row));
}

/// The two halves of one kind of ring: the TOP or LEFT code, then the BOTTOM or RIGHT one.
struct RingKind {
  // The halves are told apart because CheckRings counts a ring at its `first` half, and the side
  // on which the partner must lie depends on which half it is.
  int first;
  int second;
  // True when the halves are stacked in one column, false when they lie side by side in one row.
  bool upright;
  // Active kinds count towards mTotalNumRings, and a lone half of one is a broken rule; for the
  // others it is only a warning.
  bool active;
  const char* name;
};

// clang-format off
constexpr std::array<RingKind, 8> kRingKinds{{
    {K::ID_HOOP_ACTIVE_VERT_TOP,          K::ID_HOOP_ACTIVE_VERT_BOTTOM,          true,  true,  "small upright ring"},
    {K::ID_HOOP_ACTIVE_HORIZ_LEFT,        K::ID_HOOP_ACTIVE_HORIZ_RIGHT,          false, true,  "small flat ring"},
    {K::ID_LARGE_HOOP_ACTIVE_VERT_TOP,    K::ID_LARGE_HOOP_ACTIVE_VERT_BOTTOM,    true,  true,  "large upright ring"},
    {K::ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT,  K::ID_LARGE_HOOP_ACTIVE_HORIZ_RIGHT,    false, true,  "large flat ring"},
    {K::ID_HOOP_INACTIVE_VERT_TOP,        K::ID_HOOP_INACTIVE_VERT_BOTTOM,        true,  false, "small upright rim-only ring"},
    {K::ID_HOOP_INACTIVE_HORIZ_LEFT,      K::ID_HOOP_INACTIVE_HORIZ_RIGHT,        false, false, "small flat rim-only ring"},
    {K::ID_LARGE_HOOP_INACTIVE_VERT_TOP,  K::ID_LARGE_HOOP_INACTIVE_VERT_BOTTOM,  true,  false, "large upright rim-only ring"},
    {K::ID_LARGE_HOOP_INACTIVE_HORIZ_LEFT, K::ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT, false, false, "large flat rim-only ring"},
}};
// clang-format on

void Report(CheckReport& report, const RingKind& kind, Cell cell, std::string text) {
  if (kind.active) {
    report.Broken(cell, std::move(text));
  } else {
    report.Warn(cell, std::move(text));
  }
}

/// The half at `cell` of `kind` (its first half when `first`) against its partner.
void CheckRingHalf(const LevelData& level, const RingKind& kind, bool first, Cell cell,
                   CheckReport& report) {
  // The first half looks forward, the second back: an upright first half at (4, 6) wants its
  // partner at (4, 7), a flat second half at (4, 6) wants it at (3, 6). Since each half is checked
  // on its own, a column of top, top, bottom gives one line, for the upper top.
  const int step = first ? 1 : -1;
  const int col = kind.upright ? cell.col : cell.col + step;
  const int row = kind.upright ? cell.row + step : cell.row;
  const bool inside =
      col >= 0 && col < level.mTileMapWidth && row >= 0 && row < level.mTileMapHeight;
  const int wanted = first ? kind.second : kind.first;
  // `inside` is tested first, so a partner beyond the map's edge is never looked up and counts as
  // missing.
  if (inside && Base(level, col, row) == wanted) return;
  const char* where = kind.upright ? (first ? "directly below" : "directly above")
                                   : (first ? "directly right of it" : "directly left of it");
  const char* mine = kind.upright ? (first ? "top" : "bottom") : (first ? "left" : "right");
  const char* other = kind.upright ? (first ? "bottom" : "top") : (first ? "right" : "left");
  std::string text = std::string(kind.name) + ": " + mine + " half (code " +
                     std::to_string(first ? kind.first : kind.second) + ") without its " + other +
                     " half (code " + std::to_string(wanted) + ") " + where;
  // Only for a second half, because CheckRings does count a lone first half of an active kind.
  if (kind.active && !first) text += "; a lone half credits no ring";
  Report(report, kind, cell, std::move(text));
}

}  // namespace

// The other checks walk the map by its width and height, so they may run only when this returns
// true. It reports at most one broken rule.
bool CheckMapShape(const LevelData& level, CheckReport& report) {
  // The product is taken in 64 bits, as sizes read from a file may be huge: 65536 x 65536 is
  // 4294967296, more than a 32-bit int holds.
  const int64_t w = level.mTileMapWidth;
  const int64_t h = level.mTileMapHeight;
  if (w < 1 || h < 1) {
    report.Broken("the map is " + std::to_string(w) + " x " + std::to_string(h) +
                  " cells; mTileMapWidth and mTileMapHeight must be at least 1");
    return false;
  }
  if (static_cast<int64_t>(level.tileMap.size()) != w * h) {
    report.Broken("tileMap holds " + std::to_string(level.tileMap.size()) +
                  " codes, but mTileMapWidth x mTileMapHeight is " + std::to_string(w * h));
    return false;
  }
  return true;
}

// Gives at most one finding per cell. The negative test must come before the ones on the base
// code, which means nothing for such a number. A wet exit, 9 + 64 = 73, has base 9 and passes.
void CheckCodes(const LevelData& level, CheckReport& report) {
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      const int16_t code = level.GetTile(i, j);
      const int base = BaseCode(code);
      if (code < 0) {
        // Its base would be the 16-bit pattern's, a number the designer never wrote.
        report.Broken({i, j}, "code " + std::to_string(code) +
                                  " is negative, not one of 0..54 (64 more for water)");
      } else if (base > K::ID_JUMP_RIGHT_WALL) {
        report.Broken({i, j}, "code " + std::to_string(code) + " has the base code " +
                                  std::to_string(base) + ", not one of 0..54");
      } else if (base == 11 || base == 12) {
        report.Warn({i, j},
                    "code " + std::to_string(code) + " has no meaning and acts as empty space");
      }
    }
  }
}

// Checks both halves of every kind but counts only first halves of active ones, so a whole ring
// adds 1, not 2.
void CheckRings(const LevelData& level, CheckReport& report) {
  int active = 0;
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      const int base = Base(level, i, j);
      for (const RingKind& kind : kRingKinds) {
        if (base == kind.first) {
          if (kind.active) ++active;
          CheckRingHalf(level, kind, true, {i, j}, report);
        } else if (base == kind.second) {
          CheckRingHalf(level, kind, false, {i, j}, report);
        }
      }
    }
  }
  // The two lines exclude each other: without rings, a stored total of 3 gives the mismatch line,
  // and a total of 0 the line about having no ring.
  if (level.mTotalNumRings != active) {
    report.Broken("mTotalNumRings is " + std::to_string(level.mTotalNumRings) +
                  ", but the map has " + std::to_string(active) +
                  (active == 1 ? " active ring" : " active rings") +
                  " (cells coded 13, 15, 21 or 23)");
  } else if (active == 0) {
    // The exit opens only once the ball has taken a ring and the count reaches the total.
    report.Broken("the level has no ring, and a ball that has taken no ring never opens the exit");
  }
}

// Finds the smallest rectangle around all exit cells, then demands that it holds nothing else.
// Exit cells (5, 2), (6, 2) and (5, 3) span (5, 2)-(6, 3), so (6, 3) is reported. Two exits
// standing apart fail the same way, at the first other cell between them.
void CheckExit(const LevelData& level, CheckReport& report) {
  // Starting values that any real cell beats; minCol still at kNone after the walk means that no
  // exit was found.
  constexpr int kNone = std::numeric_limits<int>::max();
  int minCol = kNone, minRow = kNone, maxCol = -1, maxRow = -1;
  for (int j = 0; j < level.mTileMapHeight; ++j) {
    for (int i = 0; i < level.mTileMapWidth; ++i) {
      if (Base(level, i, j) != K::ID_EXIT_TILE) continue;
      minCol = std::min(minCol, i);
      minRow = std::min(minRow, j);
      maxCol = std::max(maxCol, i);
      maxRow = std::max(maxRow, j);
    }
  }
  if (minCol == kNone) {
    report.Broken("no exit: no cell is coded 9");
    return;
  }
  // Both corners are inclusive here, unlike those of a patrol rectangle.
  const std::string rect = CellText({minCol, minRow}) + "-" + CellText({maxCol, maxRow});
  for (int j = minRow; j <= maxRow; ++j) {
    for (int i = minCol; i <= maxCol; ++i) {
      if (Base(level, i, j) == K::ID_EXIT_TILE) continue;
      report.Broken({i, j}, "the exit cells (code 9) are not one filled rectangle: this cell of " +
                                rect + " is not coded 9 (the exit sits at " +
                                CellText({minCol, minRow}) + ")");
      // One hole is enough: the rest are not listed, and the stored position is not compared.
      return;
    }
  }
  if (level.mExitPosX != minCol || level.mExitPosY != minRow) {
    report.Warn({minCol, minRow}, "mExitPosX, mExitPosY are " +
                                      CellText({level.mExitPosX, level.mExitPosY}) +
                                      ", not the exit cell (the game does not read them)");
  }
}

}  // namespace kolo::level

namespace kolo::level {

// Needs a map that passed CheckMapShape, since it reads the edge cells directly.
void CheckBorder(const LevelData& level, CheckReport& report) {
  const int w = level.mTileMapWidth;
  const int h = level.mTileMapHeight;
  // Works on base codes, so wet empty space is open too; 11 and 12 are included because they act
  // as empty space.
  const auto open = [&](int col, int row) {
    const int base = Base(level, col, row);
    return base == K::ID_EMPTY_SPACE || base == K::ID_RESPAWN_GEM ||
           base == K::ID_RESPAWN_INDICATOR || base == K::ID_EXTRA_LIFE || base == 11 || base == 12;
  };
  // Each edge walked once, corners with the rows; a run of open cells is one gap.
  const auto walk = [&](const char* edge, int count, auto cellAt) {
    for (int k = 0; k < count;) {
      const Cell c = cellAt(k);
      if (!open(c.col, c.row)) {
        ++k;
        continue;
      }
      // Extends the gap to the next closed cell or the end of the edge. With columns 3 to 5 of the
      // top row open, one warning of 3 cells is given at (3, 0) and the walk goes on at 6. A gap
      // that turns a corner is told once for each edge.
      int run = 1;
      while (k + run < count && open(cellAt(k + run).col, cellAt(k + run).row))
        ++run;
      report.Warn(c, "a gap of " + std::to_string(run) + (run == 1 ? " cell" : " cells") +
                         " in the map's " + edge +
                         " border: the ball stops at the map's edge there");
      k += run;
    }
  };
  walk("top", w, [](int k) { return Cell{k, 0}; });
  // On a map one row high the bottom is the top row, already walked.
  if (h > 1) walk("bottom", w, [h](int k) { return Cell{k, h - 1}; });
  // The side walks leave out both corner rows: with h = 5 they cover rows 1 to 3. A map one column
  // wide has a single side, walked as the left.
  if (h > 2) {
    walk("left", h - 2, [](int k) { return Cell{0, k + 1}; });
    if (w > 1) walk("right", h - 2, [w](int k) { return Cell{w - 1, k + 1}; });
  }
}

}  // namespace kolo::level
