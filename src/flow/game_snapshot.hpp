#pragma once

#include <optional>

#include "level/save_data.hpp"

namespace kolo {

class GameContext;

/// The saved-game record of a level in progress: `level` and the score carried into it,
/// with a snapshot (valid true) of the ball, the collected rings, lives and revival
/// points (grid ids, in group order) and every moving spike's record as it is now.
/// Nothing when there is no single ball or the snapshot cannot be built for any reason:
/// a failure here never reaches the caller, which then writes nothing.
std::optional<KoloSaveData> BuildGameSnapshot(GameContext& context, int level, int carriedScore);

}  // namespace kolo
