#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
/// 1. The states reachable from the start by held-key moves (each key set none, U, R, L,
///    UR, UL held for 4, 10 or 20 steps; through deaths and revivals while lives last) are
///    searched, breadth first, until none is new. Each state belongs to a place: the cell of
///    the ball's centre, its form, its gravity, the rings it holds and where it would come
///    back after a death. States alike count as one: the same place but for the rings, the
///    same clocks (bonus time left, the moving spikes within two cells of the ball) and the
///    same motion in coarse bands (speed across, rising or falling, resting, jump
///    offset). A state alike to a searched one that holds every ring that one holds (and
///    more) goes as that one: the rings only open the exit, so it plays every move alike and
///    passes no later. Of one place, clocks and rings the first four motions are kept;
///    another goes as the first of them.
/// 2. The guide (BuildGuide) takes the searched moves over the ring sets a ball can gather
///    on them and learns, for each, its moves to a pass. From a state of each place a way out
///    is played in the game, exactly, from the state itself, steered by the guide; a play
///    that passes settles every place it went through, at every step, and so every place
///    alike to one of those with more rings.
/// 3. A place with no way out is a trap when the walk of ReachBound from its first state
///    misses a ring not yet held or the exit: then nothing can finish from it, and the moves
///    that reached it are the witness (replayed from the start into it). Else, when the
///    level has no trap, a best-first search from the state (judged by the guide), then a
///    LevelSolver search, look for a pass; without one the place is left undecided.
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
  /// Searched states kept at most in one place with the same clocks (bonus times, spike
  /// phases) and rings: the first ones reached; another goes as the first of them.
  static constexpr size_t kStatesPerPlace = 4;
  /// The distance of a state with no way out in the search.
  static constexpr int kFarMoves = 1 << 30;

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
    /// Equal for states the search treats as alike but for their rings: the same place
    /// less its rings, the same clocks and the same motion in coarse bands.
    uint64_t motion = 0;
    uint64_t clocks = 0;  ///< the place less its rings and the clocks, without the motion
    PlaceKey place{};
  };
  /// A searched state: reached from `parent` by holding `keys` for `steps` steps, then, when
  /// the ball died on the way, `idle` steps of no keys until it came back. Its saved game is
  /// `stateSize` bytes at `stateAt` in `_stateBytes`.
  struct Node {
    int parent;
    int place;
    uint8_t keys;
    uint8_t steps;
    uint8_t idle;
    int8_t finish;  ///< a move from here that passes (index into the moves), or -1
    uint64_t motion;
    uint64_t rings;
    size_t stateAt;
    uint32_t stateSize;
  };
  /// A searched move: from the node that was expanded to `to`, the state the one reached
  /// goes as, taking the rings `gained`; `nearExit` when the ball came within a cell of the
  /// exit on the way (a ball holding every ring may pass there).
  struct Edge {
    int to;
    uint8_t move;  ///< index into the moves
    bool nearExit;
    uint64_t gained;
  };
  /// A searched state with the rings a ball going as it holds: a state of the guide.
  struct Pair {
    int node;
    uint64_t rings;
    bool operator==(const Pair&) const = default;
  };
  struct PairHash {
    size_t operator()(const Pair& p) const;
  };
  /// The pair of a Way whose move passes.
  static constexpr int kPasses = -2;
  /// Where the guide says a state stands: a pair and its moves to a pass.
  struct Way {
    int pair = -1;
    int distance = kFarMoves;
  };

  /// The game as it stands, judged whole: over, dead, or where and how alike.
  Judgement Judge() const;
  /// A likeness of `j`, the game as it stands, with its rings and the ball's pixel and speed
  /// within a few units.
  uint64_t FineLikeness(const Judgement& j) const;
  /// Sets what ends a move in `j` (passed, lost, dead); true when one does.
  bool Halted(Judgement& j) const;
  /// The place the ball is in.
  PlaceKey Place() const;
  uint64_t ringMask() const;
  bool NearExit() const;
  /// Plays move `move` from the state the game stands in, letting a death run its course;
  /// each place it goes through goes into `visited`. False when the game was lost or the
  /// ball did not come back.
  bool Play(int move, Judgement& j, std::vector<int>* visited = nullptr);
  enum class Reached { kMark, kPassed, kRevived, kLost };
  /// Plays key set `keySet` on from `steps` steps (counted up) to the length of mark
  /// `mark`, and judges the game there into `j`: kMark; or the ball passed (kPassed), or it
  /// died and came back after `idle` steps (kRevived: a run goes no further), or the game
  /// was lost or the ball did not come back (kLost). `nearExit` gathers whether the ball
  /// came within a cell of the exit.
  Reached PlayTo(int keySet, int mark, int& steps, Judgement& j, bool& nearExit, int& idle);
  /// Puts the game in the saved state of node `node`.
  void RestoreNode(int node);
  /// The searched state that `j` (the game as it stands) goes as: one alike whose rings are
  /// all among those `j` holds (a ball holding more rings plays every move alike, and the
  /// exit opens for it no later), else, when its place, clocks and rings already hold as
  /// many states as the search keeps, the first of them; -1 when neither.
  int Known(const Judgement& j) const;
  /// Adds a searched state from the game as it stands; returns its index.
  int AddNode(const Judgement& j, int parent, int keys, int steps, int idle);
  int PairOf(int node, uint64_t rings) const;
  /// The guide's nearest way from `j`: the pairs of the searched states alike to it with
  /// its rings, else with fewer of them.
  Way Guide(const Judgement& j) const;
  /// From the game as it stands, plays each move and keeps the one that comes nearest to a
  /// pass by the guide (a pass first; none that comes where `been` holds); the game is
  /// left where that move went. `visited` gets its places.
  Way Repair(std::vector<int>& visited, std::unordered_set<uint64_t>& been);
  std::vector<HeldMove> PathTo(int node) const;
  int PlaceOf(const PlaceKey& key);
  void Settle(const std::vector<int>& places);
  /// True when place `place`, or one alike with fewer rings, is settled as finishing.
  bool Finishes(size_t place) const;
  ReachBound::Reach Bound() const;
  std::vector<LostTarget> Lost(const ReachBound::Reach& reach) const;
  void Report(const std::function<void(const ProveProgress&)>& progress, const char* stage);
  double Since() const;

  void Explore(double deadline, const std::function<void(const ProveProgress&)>& progress);
  /// Builds the guide: the pairs reachable from the start over the searched moves, and from
  /// each its moves to a pass.
  void BuildGuide();
  /// Plays a way out from node `node`, guided; settles the places it passes through when it
  /// passes.
  bool Finish(int node);
  bool TargetedSearch(double seconds);
  enum class Search { kPassed, kExhausted, kOutOfTime };
  /// A best-first search from the game as it stands, each state judged by the guide; a pass
  /// found settles every place it goes through. The game is left as it was.
  Search GuidedSearch(double seconds);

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
  std::vector<uint8_t> _nearExit;  ///< per cell: an exit cell or a neighbour of one
  uint64_t _allRings = 0;
  ReachBound _bound;
  std::unique_ptr<LevelSolver> _solver;
  GameState _initial;
  GameState _scratch;

  std::vector<Node> _nodes;
  std::vector<uint32_t> _edgeStart;  ///< per expanded node, into `_edges`
  std::vector<Edge> _edges;
  std::vector<std::byte> _stateBytes;
  std::unordered_map<uint64_t, std::vector<int>> _byMotion;
  std::unordered_map<uint64_t, std::vector<int>> _byClocks;
  std::vector<std::vector<int>> _placeNodes;  ///< per place, its searched states
  std::vector<PlaceKey> _places;
  std::unordered_map<PlaceKey, int, PlaceHash> _placeIds;
  std::vector<uint8_t> _settled;  ///< per place: 1 finishes, 2 trap
  /// Per place less its rings, the ring sets settled as finishing there.
  std::unordered_map<PlaceKey, std::vector<uint64_t>, PlaceHash> _finishing;

  std::vector<Pair> _pairs;
  std::unordered_map<Pair, int, PairHash> _pairIds;
  std::vector<uint32_t> _nodePairStart;  ///< per node, into `_nodePairs`
  std::vector<int> _nodePairs;
  std::vector<int> _pairDistance;  ///< moves to a pass, or kFarMoves
  std::vector<int8_t> _pairMove;   ///< the first of them

  bool _exhausted = false;
  std::chrono::steady_clock::time_point _start;
  double _nextReport = 1.0;
  ProveProgress _progress;
  ProveResult* _result = nullptr;
};

}  // namespace kolo::level
