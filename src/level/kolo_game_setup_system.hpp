#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "level/level_data.hpp"
#include "level/saved_game/save_data.hpp"
#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/services.hpp"

namespace kolo {

/// Builds a level's world when a game starts: the unique level and map, the ball, one
/// entity per revival point, ring and life pickup (column by column, each column top to
/// bottom), the moving spikes (numbered 1.. in array order, holding the level's own
/// records) and the exit; then either the carried score or the restored snapshot
/// (`RestoreGameSnapshot`, level/saved_game/game_snapshot.hpp).
class KoloGameSetupSystem final : public ecs::IInitializeSystem {
 public:
  /// Keeps the game context and what the game starts from: the level record and the
  /// saved game (may be null) that `configs` holds, handed over as they are rather than
  /// looked up among the services. Neither is owned.
  KoloGameSetupSystem(Contexts& contexts, const GameConfigs& configs);

  /// Runs once on a fresh context. Expects a level record (throws std::logic_error
  /// without one); the record and the saved game must outlive the game, as entities point
  /// into both. Spike ids of the record are rewritten.
  void Initialize() override;

 private:
  struct Cell {
    int col;
    int row;
  };

  /// Creates what the base code asks for at (i, j); true for an exit cell.
  bool CreateCellEntity(int code, int i, int j);
  /// Returns the exit cell, none when no cell is coded 9.
  std::optional<Cell> CreateCellEntities(const LevelData& level);
  /// CreateCellEntities on a record whose codes fill its `width` x `height` map: finds
  /// the cells in memory order, then makes their entities in creation order.
  std::optional<Cell> CreateCellEntitiesFound(const LevelData& level, std::size_t width,
                                              std::size_t height);
  void CreateSpikeEntities(LevelData& level);

  GameContext& _context;
  LevelData* _levelData;
  KoloSaveData* _saveData;
  void Found(std::size_t cell, std::size_t width, std::size_t height) {
    _found.push_back(cell % width * height + cell / width);
  }
  std::vector<std::size_t> _found;  // cells that make an entity: column x height + row
};

}  // namespace kolo
