#pragma once

#include <optional>

#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"

namespace kolo {

class GameContext;
class GameEntity;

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

/// True when the rules can run from `snapshot` on `level`: both forms (the ball's, and
/// the revival form when it has revival data) are 0 or 1, and the centre cell of the
/// ball, and of a ball at the revival cell, lies inside the map for either size of ball.
/// A snapshot that fails counts as no snapshot. Ignores `valid`.
bool IsUsableSnapshot(const GameSaveData& snapshot, const LevelData& level);

/// The snapshot of `saveData` that a level start restores: none (nullptr) without a
/// record, without a snapshot, with `valid` false or when `IsUsableSnapshot` refuses it.
/// Points into `saveData`.
GameSaveData* SelectSnapshot(KoloSaveData* saveData, const LevelData& level);

/// Puts a level just set up back as `snapshot` left it. On `ball`, in this order: form,
/// lives, score, position, velocity, the three bonus times and the ring count (each also
/// when 0), and the revival data when the snapshot has some. Then every life pickup, ring
/// and revival point whose grid id a list names is marked collected and muted (its view
/// shows it taken without the collect sound); absent lists mark nothing. Last, each
/// moving spike whose id a saved state carries moves that saved record from then on, so
/// `snapshot` must outlive the game. Ids that match nothing are ignored.
void RestoreGameSnapshot(GameContext& context, GameEntity& ball, GameSaveData& snapshot);

}  // namespace kolo
