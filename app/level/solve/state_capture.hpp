#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level_data.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo::level {

/// A saved running game: every component value of every entity, the moving-spike records
/// and the held input flags, as plain bytes. Only meaningful to the StateCapture that
/// wrote it.
struct GameState {
  std::vector<std::byte> bytes;

  bool operator==(const GameState&) const = default;
};

/// Saves and restores the whole running game of one context, exactly: what the saved-game
/// record keeps and every per-step field besides (jump offset, slide counter, direction,
/// collision flags, trigger components, bonus times, the spike records' offsets and
/// directions).
///
/// The rules never make or destroy an entity once the game is set up, except the four
/// input-flag entities that every step sets afresh; so a capture takes the list of the
/// other entities once, and a state holds their components in that order. A component
/// present both in the state and in the context is overwritten in place, without a
/// notification, so no entity changes its place in any group; one present on one side only
/// is added or removed through the entity, as a step would. Trigger components are set
/// last, exactly as saved, so the notifications of those additions leave no stray work.
/// Listener components are neither saved nor restored (views own them; a headless game
/// has none). Asset names never change during a game and are not copied.
class StateCapture {
 public:
  /// Takes the entities of `context`, a game that has been set up; `level` is the record
  /// it plays (its spike records move in place). Both must outlive the capture.
  StateCapture(GameContext& context, LevelData& level);

  /// Writes the game as it stands into `state` (its buffer is reused). Throws
  /// std::logic_error when the context holds an entity the capture does not know.
  void Save(GameState& state) const;

  /// Puts the game back to `state`, which Save of this capture wrote.
  void Restore(const GameState& state);
  /// The same from the `size` bytes at `bytes`, a copy of a state's bytes.
  void Restore(const std::byte* bytes, size_t size);

 private:
  void CheckEntities() const;

  GameContext& _context;
  LevelData& _level;
  std::vector<GameEntity*> _entities;
  std::vector<uint64_t> _masks;  ///< Restore's, kept to spare an allocation a call
};

}  // namespace kolo::level
