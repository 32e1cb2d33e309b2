#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/check_report.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "solve/held_move.hpp"
#include "solve/reach_bound.hpp"
#include "solve/state_capture.hpp"

namespace kolo::level {

class LevelSolver;

/// Where a proof stands, handed to the progress callback about once a second.
struct ProveProgress {
  const char* stage = "";
  long long states = 0;  ///< states reached by the search from the start
  int classes = 0;       ///< places (cell, form, gravity, rings, revival point) among them
  int settled = 0;       ///< of those, how many are shown to finish or to be a trap
  double seconds = 0;
};

/// A ring or the exit out of reach.
struct LostTarget {
  Cell cell;  ///< the ring's top or left cell, the exit's first cell
  bool exit = false;
};

/// "ring (i, j)" or "the exit (i, j)".
std::string LostText(const LostTarget& target);

/// A state the ball can reach from the start in play from which nothing finishes.
struct TrapFinding {
  Cell cell;  ///< of the ball's centre
  BallForm form = BallForm::SmallBall;
  bool gravityUp = false;
  int rings = 0;                  ///< rings held
  std::vector<LostTarget> lost;   ///< out of reach from the trap
  std::vector<HeldMove> witness;  ///< from the start into the trap, replayed and checked
};

struct ProveResult {
  enum class Verdict { Proven, Trapped, Undecided };
  Verdict verdict = Verdict::Undecided;
  /// Rings or the exit that no state reachable from the start can touch.
  std::vector<LostTarget> neverReached;
  std::vector<TrapFinding> traps;
  /// What the proof could not settle, when undecided: one short line each.
  std::vector<std::string> left;
  ProveProgress last;
  int totalRings = 0;
  int replays = 0;   ///< finishing replays from a state of the search
  int searches = 0;  ///< targeted searches where the search's own moves did not finish
};

/// Decides whether a level can trap a player, on the game's own rules (a GameSession).
///
/// 1. Every state reachable from the start by held-key moves (each key set none, U, R, L,
///    UR, UL held for 4, 10 or 20 steps; through deaths and revivals while lives last) is
///    searched, breadth first, until none is new. States alike in place (within a few
///    pixels), speed, form, bonuses, rings, revival point and nearby spikes count as one.
///    Each state belongs to a place: the cell of the ball's centre, its form, its gravity,
///    the rings it holds and where it would come back after a death.
/// 2. Backwards over the searched moves, every state learns its nearest way out through the
///    open exit. From a state of each place, that way is played again in the game, from the
///    state itself (re-finding its way at each move); a replay that passes settles every
///    place it went through. Where it breaks off, a targeted search from the state it came
///    to looks for a pass, confirmed by a replay from that state.
/// 3. A place with no way out in the search is a trap when the walk of ReachBound from its
///    first state misses a ring not yet held or the exit: then nothing can finish from it,
///    and the moves that reached it are the witness (replayed from the start into it). Else
///    a targeted search looks for a pass; without one the place is left undecided.
///
/// Proven: the search ran out of new states and every place finished. Trapped: a trap, or
/// a ring or the exit that the walk from the start never touches. Undecided otherwise.
class LevelProver {
 public:
  explicit LevelProver(const LevelData& level);
  ~LevelProver();
  LevelProver(const LevelProver&) = delete;
  LevelProver& operator=(const LevelProver&) = delete;

  /// Works for at most about `budgetSeconds` of wall-clock time.
  ProveResult Prove(double budgetSeconds,
                    const std::function<void(const ProveProgress&)>& progress);

  /// The place key of the state the game stands in, for tests: "cell (i, j), small ball,
  /// 2 rings" as a trap line names it.
  std::string DescribeBall() const;

 private:
  struct PlaceKey {
    int16_t col, row;
    uint8_t form, up;
    uint64_t rings;
    int16_t respawnCol, respawnRow;
    uint8_t respawnForm;
    bool operator==(const PlaceKey&) const = default;
  };
  struct PlaceHash {
    size_t operator()(const PlaceKey& k) const;
  };
  struct Judgement {
    bool dead = false;
    bool lost = false;
    bool passed = false;
    uint64_t key = 0;
    PlaceKey place{};
  };
  /// A searched state: reached from `parent` by holding `keys` for `steps` steps, then, when
  /// the ball died on the way, `idle` steps of no keys until it came back.
  struct Node {
    int parent;
    int place;
    uint8_t keys;
    uint8_t steps;
    uint8_t idle;
    int8_t finish;  ///< a move from here that passes (index into the moves), or -1
  };
  struct Edge {
    int to;
    uint8_t move;  ///< index into the moves
    uint8_t idle;
  };

  Judgement Judge() const;
  uint64_t ringMask() const;
  /// Plays move `move` from the state the game stands in; `idle` > 0 lets a death run
  /// its course. Returns false when the game was lost on the way.
  bool Play(int move, Judgement& j, int& idleSteps);
  void Reconstruct(int node);
  std::vector<HeldMove> PathTo(int node) const;
  int PlaceOf(const PlaceKey& key);
  ReachBound::Reach Bound() const;
  std::vector<LostTarget> Lost(const ReachBound::Reach& reach) const;
  void Report(const std::function<void(const ProveProgress&)>& progress, const char* stage);
  double Since() const;

  void Explore(double deadline, const std::function<void(const ProveProgress&)>& progress);
  void WayOut();
  /// Replays the way out from node `node`; settles the places it passes through.
  bool Finish(int node, double deadline);
  bool TargetedSearch(double seconds);

  LevelData _original;
  LevelData _level;
  InputLatch _latch;
  GameSession _session;
  std::unique_ptr<StateCapture> _capture;
  GameEntity* _ball = nullptr;
  std::vector<GameEntity*> _rings;
  std::vector<GameEntity*> _revivals;
  std::vector<ReachBound::Target> _targets;
  std::vector<Cell> _exitCells;
  ReachBound _bound;
  std::unique_ptr<LevelSolver> _solver;
  GameState _initial;

  std::vector<Node> _nodes;
  std::vector<uint32_t> _edgeStart;  ///< per expanded node, into `_edges`
  std::vector<Edge> _edges;
  std::unordered_map<uint64_t, int> _byKey;
  std::vector<PlaceKey> _places;
  std::unordered_map<PlaceKey, int, PlaceHash> _placeIds;
  std::vector<uint8_t> _settled;  ///< per place: 1 finishes, 2 trap
  std::vector<int> _distance;     ///< per node: moves to a pass in the search
  std::vector<int> _next;         ///< per node: the edge of its way out
  bool _exhausted = false;
  std::chrono::steady_clock::time_point _start;
  double _nextReport = 1.0;
  ProveProgress _progress;
  ProveResult* _result = nullptr;
};

}  // namespace kolo::level
