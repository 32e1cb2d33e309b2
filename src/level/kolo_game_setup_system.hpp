#pragma once

#include <optional>
#include <vector>

#include "level/level_data.hpp"
#include "level/save_data.hpp"
#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/services.hpp"

namespace kolo {

/// Builds a level's world when a game starts: the unique level and map, the ball, one
/// entity per revival point, ring and life pickup (column by column, each column top to
/// bottom), the moving spikes (numbered 1.. in array order, holding the level's own
/// records) and the exit; then either the carried score or the restored snapshot.
class KoloGameSetupSystem final : public ecs::IInitializeSystem {
 public:
  /// Keeps the game context and the config service. Throws std::logic_error when the
  /// provider has no IConfigService (a wiring error).
  KoloGameSetupSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  /// Runs once on a fresh context. Expects a level record from the config service (throws
  /// std::logic_error without one); the record and the saved game must outlive the game,
  /// as entities point into both. Spike ids of the record are rewritten.
  void Initialize() override;

  /// True when the rules can run from `snapshot` on `level`: both forms (the ball's, and
  /// the revival form when it has revival data) are 0 or 1, and the centre cell of the
  /// ball, and of a ball at the revival cell, lies inside the map for either size of ball.
  /// A snapshot that fails counts as no snapshot. Ignores `valid`.
  static bool IsUsableSnapshot(const GameSaveData& snapshot, const LevelData& level);

 private:
  struct Cell {
    int col;
    int row;
  };

  static GameSaveData* SelectSnapshot(KoloSaveData* saveData, const LevelData& level);
  /// Creates what the base code asks for at (i, j); true for an exit cell.
  bool CreateCellEntity(int code, int i, int j);
  /// Returns the exit cell, none when no cell is coded 9.
  std::optional<Cell> CreateCellEntities(const LevelData& level);
  void CreateSpikeEntities(LevelData& level);
  void RestoreBall(GameEntity& ball, const GameSaveData& snapshot);
  void MarkCollected(GameSaveData& snapshot);
  void RestoreSpikes(std::vector<MoveSpikeData>& savedSpikes);

  GameContext& _context;
  IConfigService* _configService;
};

}  // namespace kolo
