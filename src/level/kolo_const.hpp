/*
 * Gives names to the numbers that level maps, game rules and drawing share. A map cell is a 16-bit
 * code: a base code in the low six bits, plus the water and dirty bits, which have to be cleared
 * before the code is compared with a base constant. KoloGameSetupSystem does so to decide which
 * cells become entities. Many constants form runs with a fixed order and spacing, so renumbering
 * one can break both stored maps and arithmetic on its neighbours.
 */
#pragma once

#include <array>
#include <cstdint>

namespace kolo {

/// The constants of the game rules: tile codes and their flag bits, sizes, points, bonus
/// duration, motion constants, tile image numbers and the ball and slope pixel masks. All
/// are compile-time values; sizes are level pixels, speeds and gravity tenths of a pixel
/// per step, durations steps.
struct KoloConst {
  /// Pixel mask of `Size` x `Size` cells, indexed [row][column], row 0 at the top, 1 = solid.
  template <int Size>
  using Mask = std::array<std::array<uint8_t, Size>, Size>;

  // Flag bits a tile code may carry. Game rules read the base code as code & 0xFF3F.
  static constexpr int ID_WATER_FLAG = 64;
  // This is ~64: it clears the water bit and leaves the others, the dirty bit included. A wet,
  // dirty red brick is 1 + 64 + 128 = 193, and 193 & -65 = 129.
  static constexpr int ID_WATER_MASK = -65;
  static constexpr int TILE_DIRTY = 128;
  // This is 0xFF7F: it clears the dirty bit, so 129 & 65407 = 1. Unlike ID_WATER_MASK it also
  // clears everything above bit 15, so a negative code widened to int comes out positive. Both
  // masks together give 0xFF3F.
  static constexpr int TILE_DIRTY_MASK = 65407;

  // Base tile codes. 11, 12 and anything above 54 act as empty space.
  static constexpr int ID_EMPTY_SPACE = 0;
  // KoloGameSetupSystem skips four cells at a time when their codes, flags aside, are all 0 or 1,
  // and asserts these two values at compile time.
  static constexpr int ID_BRICK_RED = 1;
  static constexpr int ID_BRICK_BLUE = 2;
  // The four spikes run floor, left wall, ceiling, right wall, the same order as the deflator,
  // inflator, gravity and jump tiles below.
  static constexpr int ID_SPIKE_FLOOR = 3;
  static constexpr int ID_SPIKE_LEFT_WALL = 4;
  static constexpr int ID_SPIKE_CEILING = 5;
  static constexpr int ID_SPIKE_RIGHT_WALL = 6;
  // Each cell with this code gets its own revival point entity when the level is set up.
  static constexpr int ID_RESPAWN_GEM = 7;
  static constexpr int ID_RESPAWN_INDICATOR = 8;
  // Several cells may carry this code, yet they make one exit entity, placed at their smallest
  // column and smallest row, each taken on its own.
  static constexpr int ID_EXIT_TILE = 9;
  static constexpr int ID_MOVING_SPIKE_TILE = 10;
  // Hoop codes come in fours: vertical top and bottom, horizontal left and right. Adding 4 gives
  // the inactive form and adding 8 the large one, so 13 becomes 17, 21 or, with both, 25. At setup
  // only the active top and left codes make a ring entity; the other half is passed over, so that
  // a hoop of two cells counts once.
  static constexpr int ID_HOOP_ACTIVE_VERT_TOP = 13;
  static constexpr int ID_HOOP_ACTIVE_VERT_BOTTOM = 14;
  static constexpr int ID_HOOP_ACTIVE_HORIZ_LEFT = 15;
  static constexpr int ID_HOOP_ACTIVE_HORIZ_RIGHT = 16;
  // Inactive hoop codes make no ring entity at setup.
  static constexpr int ID_HOOP_INACTIVE_VERT_TOP = 17;
  static constexpr int ID_HOOP_INACTIVE_VERT_BOTTOM = 18;
  static constexpr int ID_HOOP_INACTIVE_HORIZ_LEFT = 19;
  static constexpr int ID_HOOP_INACTIVE_HORIZ_RIGHT = 20;
  static constexpr int ID_LARGE_HOOP_ACTIVE_VERT_TOP = 21;
  static constexpr int ID_LARGE_HOOP_ACTIVE_VERT_BOTTOM = 22;
  static constexpr int ID_LARGE_HOOP_ACTIVE_HORIZ_LEFT = 23;
  static constexpr int ID_LARGE_HOOP_ACTIVE_HORIZ_RIGHT = 24;
  static constexpr int ID_LARGE_HOOP_INACTIVE_VERT_TOP = 25;
  static constexpr int ID_LARGE_HOOP_INACTIVE_VERT_BOTTOM = 26;
  static constexpr int ID_LARGE_HOOP_INACTIVE_HORIZ_LEFT = 27;
  static constexpr int ID_LARGE_HOOP_INACTIVE_HORIZ_RIGHT = 28;
  static constexpr int ID_EXTRA_LIFE = 29;
  // The corners run top left, top right, bottom right, bottom left, and the rubber forms are 4
  // higher. The IMG_TRI_ names below use another order, so no single offset leads from these names
  // to those.
  static constexpr int ID_TRIANGLE_TOP_LEFT = 30;
  static constexpr int ID_TRIANGLE_TOP_RIGHT = 31;
  static constexpr int ID_TRIANGLE_BOT_RIGHT = 32;
  static constexpr int ID_TRIANGLE_BOT_LEFT = 33;
  static constexpr int ID_RUBBER_TRIANGLE_TOP_LEFT = 34;
  static constexpr int ID_RUBBER_TRIANGLE_TOP_RIGHT = 35;
  static constexpr int ID_RUBBER_TRIANGLE_BOT_RIGHT = 36;
  static constexpr int ID_RUBBER_TRIANGLE_BOT_LEFT = 37;
  static constexpr int ID_SPEED = 38;
  // From here to 54 the codes form four kinds of four surfaces. With d = code - 39, d / 4 is the
  // kind and d % 4 the surface: 48 gives d = 9, kind 2 (gravity), surface 1 (left wall).
  static constexpr int ID_DEFLATOR_FLOOR = 39;
  static constexpr int ID_DEFLATOR_LEFT_WALL = 40;
  static constexpr int ID_DEFLATOR_CEILING = 41;
  static constexpr int ID_DEFLATOR_RIGHT_WALL = 42;
  static constexpr int ID_INFLATOR_FLOOR = 43;
  static constexpr int ID_INFLATOR_LEFT_WALL = 44;
  static constexpr int ID_INFLATOR_CEILING = 45;
  static constexpr int ID_INFLATOR_RIGHT_WALL = 46;
  static constexpr int ID_GRAVITY_FLOOR = 47;
  static constexpr int ID_GRAVITY_LEFT_WALL = 48;
  static constexpr int ID_GRAVITY_CEILING = 49;
  static constexpr int ID_GRAVITY_RIGHT_WALL = 50;
  static constexpr int ID_JUMP_FLOOR = 51;
  static constexpr int ID_JUMP_LEFT_WALL = 52;
  static constexpr int ID_JUMP_CEILING = 53;
  // The highest base code in use. Base codes must stay below 64, where the flag bits begin; the
  // setup's 64-bit set of entity codes relies on that range too.
  static constexpr int ID_JUMP_RIGHT_WALL = 54;

  // Sizes in pixels.
  static constexpr int TILE_SIZE = 12;
  // The side of SMALL_BALL_DATA, and equal to TILE_SIZE, so a small ball fills exactly one cell's
  // square.
  static constexpr int NORMAL_SIZE = 12;
  static constexpr int HALF_NORMAL_SIZE = 6;
  // The side of LARGE_BALL_DATA. A level whose start ball size equals this starts with the large
  // ball; any other value gives the small one.
  static constexpr int ENLARGED_SIZE = 16;
  static constexpr int HALF_ENLARGED_SIZE = 8;
  static constexpr int THIN_TILE_SIZE = 4;
  static constexpr int HOOP_EDGE_DOWN_BY = 6;
  static constexpr int HOOP_EDGE_IN_BY = 11;
  // Two tiles on a side.
  static constexpr int SPIKE_SIZE = 24;

  // Durations (steps), points and levels.
  static constexpr int BONUS_DURATION = 400;
  static constexpr int RING_POINTS = 500;
  static constexpr int GEM_POINTS = 200;
  static constexpr int LIFE_POINTS = 1000;
  static constexpr int EXIT_POINTS = 5000;
  // The levels the game loads, "Level/level_1" to "Level/level_11": the one place their
  // count is written.
  static constexpr int MIN_LEVEL = 1;
  // Both ends are included. Raising this needs a level resource for each added number.
  static constexpr int MAX_LEVEL = 11;

  // Direction bits; several may be set at once.
  static constexpr int MOVE_STAT = 0;
  // Each direction is its own bit, so left and up together are 1 | 8 = 9. MOVE_STAT has no bit to
  // test for and must be compared with 0.
  static constexpr int MOVE_LEFT = 1;
  static constexpr int MOVE_RIGHT = 2;
  static constexpr int MOVE_DOWN = 4;
  static constexpr int MOVE_UP = 8;

  // Motion, in tenths of a pixel per step (gravity: per step per step).
  static constexpr int JUMP_STRENGTH = -67;
  // Negative speeds point up, so adding this strengthens a jump: -67 + -10 = -77, or 7.7 pixels
  // per step.
  static constexpr int JUMP_STRENGTH_INC = -10;
  static constexpr int JUMP_BONUS_STRENGTH = -80;
  static constexpr int NORMAL_GRAVITY_ACCELL = 4;
  static constexpr int UWATER_GRAVITY_ACCELL = 6;
  static constexpr int LARGE_GRAVITY_ACCELL = 3;
  // Negative: this pull is upward, and the large ball rises in water. It goes with
  // UWATER_LARGE_MAX_GRAVITY, which is negative too.
  static constexpr int LARGE_UWATER_GRAVITY_ACCELL = -2;
  static constexpr int NORMAL_MAX_GRAVITY = 80;
  static constexpr int UWATER_MAX_GRAVITY = 42;
  // Not a multiple of LARGE_GRAVITY_ACCELL: from rest, steps of 3 reach 36 and then 39, so the
  // speed has to be clamped rather than compared for equality.
  static constexpr int LARGE_MAX_GRAVITY = 38;
  // A limit on rising speed, so it bounds from below: a clamp written for the positive limits
  // needs its comparison turned round here.
  static constexpr int UWATER_LARGE_MAX_GRAVITY = -30;
  // Numerator and denominator form the fraction -1/2. In integers -1 / 2 is 0, so multiply before
  // dividing: 45 * -1 / 2 = -22, rounded toward zero.
  static constexpr int KOLO_NUMERATOR = -1;
  static constexpr int KOLO_DENOMINATOR = 2;
  static constexpr int MIN_KOLO_SPEED = 10;
  static constexpr int MAX_HORZ_SPEED = 50;
  static constexpr int MAX_HORZ_BONUS_SPEED = 100;
  // This is 15 pixels per step, more than a 12-pixel tile, so a move tested only at its end point
  // could jump over a whole cell.
  static constexpr int MAX_TOTAL_SPEED = 150;
  // From rest, eight steps give 48 and a ninth 54, past MAX_HORZ_SPEED, so the cap has to be
  // applied after adding.
  static constexpr int HORZ_ACCELL = 6;
  // Slowing from 50, twelve steps leave 2; a thirteenth would turn the speed to -2, so it has to
  // stop at 0.
  static constexpr int FRICTION_DECELL = 4;

  // Tile image numbers: indexes into the tile sprite table.
  static constexpr int IMG_BRICKS_RED_NORMAL = 0;
  static constexpr int IMG_BRICKS_BLUE_RUBBER = 1;
  // Spike images run up, down, left, right, unlike the tile codes; the wet ones are 4 higher.
  static constexpr int IMG_SPIKES_UPWARD = 2;
  static constexpr int IMG_SPIKES_DOWNWARD = 3;
  static constexpr int IMG_SPIKES_LEFT = 4;
  static constexpr int IMG_SPIKES_RIGHT = 5;
  static constexpr int IMG_SPIKES_WET_UPWARD = 6;
  static constexpr int IMG_SPIKES_WET_DOWNWARD = 7;
  static constexpr int IMG_SPIKES_WET_LEFT = 8;
  static constexpr int IMG_SPIKES_WET_RIGHT = 9;
  static constexpr int IMG_RESPAWN_GEM = 10;
  static constexpr int IMG_RESPAWN_INDICATOR = 11;
  static constexpr int IMG_EXIT = 12;
  // Hoop images are numbered by sums: 13, plus 16 for vertical, 8 for inactive, 4 for small, and 0
  // to 3 for top left, bottom left, top right, bottom right. The last one is 13 + 16 + 8 + 4 + 3 =
  // 44. Here large comes before small, the reverse of the tile codes.
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_TOP_LEFT_LARGE = 13;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_BOT_LEFT_LARGE = 14;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_TOP_RIGHT_LARGE = 15;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_BOT_RIGHT_LARGE = 16;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_TOP_LEFT_SMALL = 17;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_BOT_LEFT_SMALL = 18;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_TOP_RIGHT_SMALL = 19;
  static constexpr int IMG_HOOP_ACTIVE_HORIZ_BOT_RIGHT_SMALL = 20;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_TOP_LEFT_LARGE = 21;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_BOT_LEFT_LARGE = 22;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_TOP_RIGHT_LARGE = 23;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_BOT_RIGHT_LARGE = 24;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_TOP_LEFT_SMALL = 25;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_BOT_LEFT_SMALL = 26;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_TOP_RIGHT_SMALL = 27;
  static constexpr int IMG_HOOP_INACTIVE_HORIZ_BOT_RIGHT_SMALL = 28;
  static constexpr int IMG_HOOP_ACTIVE_VERT_TOP_LEFT_LARGE = 29;
  static constexpr int IMG_HOOP_ACTIVE_VERT_BOT_LEFT_LARGE = 30;
  static constexpr int IMG_HOOP_ACTIVE_VERT_TOP_RIGHT_LARGE = 31;
  static constexpr int IMG_HOOP_ACTIVE_VERT_BOT_RIGHT_LARGE = 32;
  static constexpr int IMG_HOOP_ACTIVE_VERT_TOP_LEFT_SMALL = 33;
  static constexpr int IMG_HOOP_ACTIVE_VERT_BOT_LEFT_SMALL = 34;
  static constexpr int IMG_HOOP_ACTIVE_VERT_TOP_RIGHT_SMALL = 35;
  static constexpr int IMG_HOOP_ACTIVE_VERT_BOT_RIGHT_SMALL = 36;
  static constexpr int IMG_HOOP_INACTIVE_VERT_TOP_LEFT_LARGE = 37;
  static constexpr int IMG_HOOP_INACTIVE_VERT_BOT_LEFT_LARGE = 38;
  static constexpr int IMG_HOOP_INACTIVE_VERT_TOP_RIGHT_LARGE = 39;
  static constexpr int IMG_HOOP_INACTIVE_VERT_BOT_RIGHT_LARGE = 40;
  static constexpr int IMG_HOOP_INACTIVE_VERT_TOP_LEFT_SMALL = 41;
  static constexpr int IMG_HOOP_INACTIVE_VERT_BOT_LEFT_SMALL = 42;
  static constexpr int IMG_HOOP_INACTIVE_VERT_TOP_RIGHT_SMALL = 43;
  static constexpr int IMG_HOOP_INACTIVE_VERT_BOT_RIGHT_SMALL = 44;
  static constexpr int IMG_EXTRA_LIFE = 45;
  static constexpr int IMG_MOVING_SPIKE = 46;
  static constexpr int IMG_SMALL_BALL = 47;
  static constexpr int IMG_POPPED_BALL = 48;
  static constexpr int IMG_LARGE_BALL = 49;
  static constexpr int IMG_DEFLATOR = 50;
  static constexpr int IMG_INFLATOR = 51;
  static constexpr int IMG_GRAVITY = 52;
  static constexpr int IMG_SPEED = 53;
  static constexpr int IMG_JUMP = 54;
  // Four corners each for dry, wet (4 higher) and rubber (8 higher): top left is 57, 61 and 65.
  static constexpr int IMG_TRI_BOT_RIGHT = 55;
  static constexpr int IMG_TRI_TOP_RIGHT = 56;
  static constexpr int IMG_TRI_TOP_LEFT = 57;
  static constexpr int IMG_TRI_BOT_LEFT = 58;
  static constexpr int IMG_TRI_WET_BOT_RIGHT = 59;
  static constexpr int IMG_TRI_WET_TOP_RIGHT = 60;
  static constexpr int IMG_TRI_WET_TOP_LEFT = 61;
  static constexpr int IMG_TRI_WET_BOT_LEFT = 62;
  static constexpr int IMG_TRI_RUBBER_BOT_RIGHT = 63;
  static constexpr int IMG_TRI_RUBBER_TOP_RIGHT = 64;
  static constexpr int IMG_TRI_RUBBER_TOP_LEFT = 65;
  static constexpr int IMG_TRI_RUBBER_BOT_LEFT = 66;
  // One past the last image number, 66; it must grow with each image added.
  static constexpr int MAX_TILE_IMAGES = 67;

  /// The small ball, 12 x 12.
  static constexpr Mask<12> SMALL_BALL_DATA = {{
      {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0},
      {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
      {0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0},
  }};

  /// The large ball, 16 x 16.
  static constexpr Mask<16> LARGE_BALL_DATA = {{
      {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
      {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
      {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},
      {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},
      {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
  }};

  /// The slope, 12 x 12: solid where row + column >= 11 (the bottom-right half with its
  /// diagonal). The other three orientations are its mirror images.
  static constexpr Mask<12> TRI_TILE_DATA = [] {
    // Row r is solid from column 11 - r on: row 0 has one solid pixel, at column 11, and row 11 is
    // solid throughout. Reading [r][11 - c] mirrors the slope left to right, and [11 - r][c] top
    // to bottom.
    Mask<12> mask{};
    for (int r = 0; r < 12; ++r) {
      for (int c = 0; c < 12; ++c)
        mask[r][c] = (r + c >= 11) ? 1 : 0;
    }
    return mask;
  }();
};

}  // namespace kolo
