#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "world/ecs/collector.hpp"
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
/// A line costs what its values cost to print, not what the level holds: the collected
/// pickups are kept up to date from the changes of their groups (a collector each, which
/// hears every change of a ring's, pickup's or revival point's component or grid id) and
/// printed again only after a change; the spikes' order is kept while their group's
/// members stay the same.
///
/// Keeps its buffers between lines and allocates nothing once they have grown. Holds
/// references to the context's groups, so it must not outlive the context.
class TraceWriter {
 public:
  /// Reads the present state of `context` (a started game).
  explicit TraceWriter(GameContext& context);
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  /// The line for `step`, newline included; valid until the next call.
  std::string_view Write(long long step);

 private:
  /// The collected ids of one kind of pickup.
  class Collected {
   public:
    /// `collected` tells whether a member of `group` counts as taken.
    Collected(ecs::Group& group, bool (*collected)(const GameEntity&));
    /// Takes in the changes since the last call; true when the ids changed.
    bool Update();
    /// The ids, ascending.
    const std::vector<int>& ids() const { return _ids; }

   private:
    void Set(GameEntity& entity);
    void Unset(const ecs::Entity& entity);

    ecs::Group& _group;
    bool (*_collected)(const GameEntity&);
    ecs::Collector _changes;
    std::vector<int> _ids;                                // ascending
    std::vector<std::pair<const ecs::Entity*, int>> _of;  // each counted entity's id
  };

  char* Reserve(std::size_t bytes);
  char* WriteBall(const GameEntity* ball, char* out);
  char* WriteSpikes(char* out);
  void WriteGot();

  ecs::Group& _balls;
  ecs::Group& _exits;
  ecs::Group& _spikes;
  Collected _rings;
  Collected _lifePickups;
  Collected _revivalPoints;
  // The spike group's members when last sorted, in the group's order, with their
  // creation numbers.
  std::vector<std::pair<const ecs::Entity*, int>> _spikeMembers;
  std::vector<GameEntity*> _spikeOrder;  // the same, in creation order
  std::string _got;                      // ,"got":[...] as last printed
  std::string _line;                     // the line; its size only grows
};

}  // namespace kolo::sim
