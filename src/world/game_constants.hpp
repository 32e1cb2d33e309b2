#pragma once

namespace kolo {

/// Fixed numbers of the game that are not tile rules.
struct GameConstants {
  static constexpr float PixelsPerUnit = 12.0f;     ///< level pixels per scene unit
  static constexpr float UpdatesPerSecond = 30.0f;  ///< fixed steps of the rules a second
  /// One step, as the single-precision value the step loop compares with (0.033333335).
  static constexpr float SecondsPerUpdate = 1.0f / 30.0f;
  static constexpr int CountdownAfterDeath = 30;  ///< steps between a death and revival
  static constexpr int StartLifePoint = 3;        ///< lives of a new ball, and of a revived one
  static constexpr int MaxLife = 5;               ///< a life pickup adds none beyond this
};

}  // namespace kolo
