#pragma once

#include <string>
#include <vector>

#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo::sim {

/// Writes the state of a running game as one line of compact JSON, keys in a fixed order:
/// step, x, y, form, vel, life, score, rings, dir, jo, slide, mass, grounded, gbonus,
/// cflag, rflag, speed, gtime, jtime, dead, countdown, over, revival, change, exit, spikes,
/// got. Ball values are read from the single entity with `Ball`; null where a component
/// (or the ball, or the exit) is absent. `spikes` lists each moving spike's record
/// [offsetX, offsetY, directionX, directionY] in the order the spikes were made (the
/// order of the level's spike list); `got` the grid ids of collected rings, taken life
/// pickups and reached revival points, each ascending.
///
/// Keeps its buffers between lines; holds references to the context's groups, so it must
/// not outlive the context.
class TraceWriter {
 public:
  explicit TraceWriter(GameContext& context);

  /// Replaces `line` with the line for `step`, newline included.
  void Write(long long step, std::string& line);

 private:
  void WriteBall(const GameEntity* ball, std::string& line);
  void WriteSpikes(std::string& line);
  void WriteCollected(std::string& line);
  /// The grid ids of the group's entities for which `collected` holds, ascending.
  template <class Collected>
  void WriteCollectedIds(ecs::Group& group, Collected collected, std::string& line);

  ecs::Group& _balls;
  ecs::Group& _exits;
  ecs::Group& _spikes;
  ecs::Group& _rings;
  ecs::Group& _lifePickups;
  ecs::Group& _revivalPoints;
  std::vector<GameEntity*> _entities;
  std::vector<int> _ids;
};

}  // namespace kolo::sim
