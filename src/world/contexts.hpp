#pragma once

#include <array>
#include <memory>

#include "world/game_context.hpp"

namespace kolo {

/// The holder of a game's context, with the "GridId" entity index in place from
/// construction. Each started game makes its own.
class Contexts {
 public:
  /// Name of the entity index by grid cell.
  static constexpr const char* GridId = "GridId";

  /// A fresh "Game" context (creation numbering from 0) with its "GridId" index.
  Contexts();
  Contexts(const Contexts&) = delete;
  Contexts& operator=(const Contexts&) = delete;

  /// The "Game" context; lives as long as this holder.
  GameContext& game() const { return *_game; }
  /// Every context of the holder: the game's alone.
  const std::array<GameContext*, 1>& allContexts() const { return _allContexts; }

  /// Adds the primary index "GridId" over the group of GridId, keyed by its value.
  void InitializeEntityIndices();
  /// Resets every context: all entities destroyed, creation numbering from the start.
  void Reset();

 private:
  std::unique_ptr<GameContext> _game;
  std::array<GameContext*, 1> _allContexts;
};

/// The entity whose GridId is `value` (a ring, revival point, life pickup or the exit),
/// or nullptr.
GameEntity* GetEntityWithGridId(GameContext& context, int value);

}  // namespace kolo
