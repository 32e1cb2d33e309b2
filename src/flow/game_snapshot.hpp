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
///
/// A ball in the pause after a death is saved as that pause will leave it: at its
/// revival point (or the level's start) in the form it revives in, standing still and
/// without bonuses, with the life already taken. Saved where it died, it would lie on
/// the spike again when the level is continued and lose a second life for one death.
/// A ball that died with no life left has lost the level: nothing then.
std::optional<KoloSaveData> BuildGameSnapshot(GameContext& context, int level, int carriedScore);

}  // namespace kolo
