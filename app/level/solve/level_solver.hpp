#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/climb_distance.hpp"
#include "common/distance_field.hpp"
#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "solve/held_move.hpp"
#include "solve/key_set.hpp"
#include "solve/state_capture.hpp"

namespace kolo::level {

/// Where a search stands, handed to the progress callback about once a second.
struct SolveProgress {
  long long states = 0;  ///< states reached and judged so far
  int rings = 0;         ///< most rings any state has collected
  int totalRings = 0;
  int bestDistance = 0;  ///< cells from the next target, best among states with `rings`
  double seconds = 0;
};

/// The end of a search.
struct SolveResult {
  bool solved = false;
  std::vector<HeldMove> moves;  ///< when solved: confirmed by a replay from the start
  long long steps = 0;          ///< steps of `moves`
  SolveProgress last;           ///< the figures when the search stopped
  int rejectedCandidates = 0;   ///< passes found in the search that a replay did not confirm
  bool outOfRoom = false;       ///< stopped at the bound on remembered states
  /// Not solved, and the search ran out of states to try before the budget did.
  bool exhausted = false;
  long long dropped = 0;  ///< states dropped to keep the queue bounded, never searched
  /// When not solved: the rings no state held, else those the best state lacked; when it
  /// held them all, none, and `exitCell` is what it could not reach.
  std::vector<Cell> unreachedRings;
  Cell exitCell{-1, -1};
};

/// Searches for held-key moves that take the ball from the start of a level through the
/// open exit with every ring, on the game's own rules (a GameSession).
///
/// Best-first search: a state is the whole running game (StateCapture), reached by a
/// sequence of moves, each one key set (none, U, R, L, UR, UL) held for a few steps. A
/// state is judged by the rings it has collected and its distance in cells to the nearest
/// ring not yet taken (or, with every ring, to the exit) through cells where the ball has
/// room, climbing only as high as a jump goes (ClimbDistance; the plain distance, farther
/// by 50, where that model finds no way). States that lose a life are dropped; states
/// alike in place, speed, form, bonuses, rings and nearby spikes are expanded once, first
/// with a coarse likeness, then, if that search ends without a pass, a finer one. The queue
/// of open states is bounded (the worse half dropped, free to be found again) and so are
/// the states remembered. A pass found by the search is replayed from the start in a fresh
/// session and reported only when the replay passes too.
///
/// With more than one lane, the six key sets of a state are played at once, each lane a
/// game of its own on a thread of its own; their states are then judged and queued in the
/// order one lane takes, so every lane count judges the same states in the same order.
class LevelSolver {
 public:
  /// `level` must be one the game's reader accepts; the solver plays a copy. `lanes` (1 to
  /// 6): how many games play a state's moves at once (see `LanesForThisMachine`).
  explicit LevelSolver(const LevelData& level, int lanes = 1);

  /// The lanes worth having here: the processors this program may run on, at most 3 (two
  /// or three lanes share the six key sets evenly).
  static int LanesForThisMachine();
  ~LevelSolver();
  LevelSolver(const LevelSolver&) = delete;
  LevelSolver& operator=(const LevelSolver&) = delete;

  /// Searches for at most `budgetSeconds` of wall-clock time. The states judged, and their
  /// order, follow from the level alone; the clock only decides when to stop: the coarse
  /// search ends at 35% of the budget and the finer one at the end. So a slower build or
  /// machine judges the same states in the same order, fewer of them in each search, and
  /// may stop without the pass a faster one finds.
  SolveResult Solve(double budgetSeconds,
                    const std::function<void(const SolveProgress&)>& progress);

  /// Searches from `state` (written by a StateCapture of a game of the same level) instead of
  /// the start: a pass is then confirmed by a replay from that state in a fresh game, and a
  /// life lost counts from the lives the state holds.
  void StartFrom(const GameState& state);

  /// The running game the search plays, for measuring (restore, step, save).
  StateCapture& capture() { return *_capture; }
  GameSession& session() { return _session; }
  InputLatch& latch() { return _latch; }

 private:
  /// What the search needs to know of the state the session stands in.
  struct Judgement {
    bool dead = false;    ///< lost a life, or is dying
    bool passed = false;  ///< went through the open exit
    int rings = 0;
    uint64_t ringMask = 0;
    int distance = 0;
    uint64_t key = 0;  ///< equal for states the search treats as alike
  };
  struct Node {
    int parent;
    HeldMove move;
    long long steps;  ///< from the start
  };

  /// One running game the search plays moves in: the solver's own (lane 0) or a lane's.
  struct Play {
    LevelData* level;
    InputLatch* latch;
    GameSession* session;
    StateCapture* capture;
    GameEntity* ball;
    std::vector<GameEntity*> rings;  ///< in the order of lane 0's
  };
  /// A lane's own game, set up as lane 0's.
  struct LaneGame;
  /// What one key set did from the parent: the judgement at each mark it reached (the last
  /// one ended, or all three), and the state at each mark not ended.
  struct alignas(64) KeyRun {
    int marks = 0;
    std::array<Judgement, 3> judgements;
    std::array<int, 3> steps{};
    std::array<GameState, 3> states;
    std::atomic<uint64_t> done{0};  ///< the expansion it was last played for
  };

  Judgement Judge(const Play& play) const;
  /// Sets `j.dead` and `j.passed` alone; true when either holds.
  bool Ended(const Play& play, Judgement& j) const;
  int DistanceFrom(const Play& play) const;
  /// `h` mixed with the phase of every moving spike near the ball.
  uint64_t MixNearSpikes(const Play& play, uint64_t h) const;
  /// Plays key set `k` from `parent` in `play` into `run`.
  void RunKeySet(Play& play, int k, const GameState& parent, KeyRun& run);
  /// Lane `lane`'s thread: sets up its game, then plays key sets of each expansion until
  /// told to stop.
  void LaneLoop(int lane);
  /// Makes lane `lane`'s game (on its own thread); marks `_laneFailed` when it is unlike
  /// lane 0's.
  void SetUpLane(int lane);
  void StopLanes();
  /// Takes key sets of the current expansion in `play` until none is left.
  void TakeKeySets(Play& play);
  /// The moves from the start to node `node`, then `tail`.
  std::vector<HeldMove> PathTo(int node, const HeldMove& tail) const;
  /// Replays a pass the search found; on success fills `result`.
  bool Confirm(std::vector<HeldMove> moves, SolveResult& result) const;

  LevelData _original;
  std::optional<GameState> _from;  ///< where the search starts, when not at the start
  LevelData _level;
  InputLatch _latch;
  GameSession _session;
  std::unique_ptr<StateCapture> _capture;
  GameEntity* _ball = nullptr;
  std::vector<GameEntity*> _rings;
  /// The climb models: each form, a high jump (the jump bonus), each form falling up (the
  /// gravity bonus).
  enum Model { kSmall, kLarge, kHigh, kSmallUp, kLargeUp, kModels };
  /// How far a cell is from one target: plain, and in each climb model.
  struct TargetGuide {
    DistanceField plain;
    std::array<std::vector<int>, kModels> climb;
  };
  TargetGuide Guide(const std::vector<uint8_t>& freeCells, const std::vector<Cell>& targets) const;
  int Distance(const TargetGuide& guide, Cell cell, Model model, bool climbing) const;
  /// Runs one best-first search with states alike within `grainPx` pixels and
  /// `grainSpeed` tenths of a pixel a step, until `deadline` seconds of the whole solve.
  bool Search(int grainPx, int grainSpeed, double deadline, SolveResult& result,
              const std::function<void(const SolveProgress&)>& progress);
  class Frontier;
  /// Plays every move from `node` (whose game is `parent`), judges and queues the states it
  /// reaches; true once a pass is found and confirmed into `result`.
  bool Expand(int node, const GameState& parent, KeySet& seen, Frontier& frontier,
              SolveResult& result);
  enum class Taken { Next, KeySetOver, Solved };
  /// Takes the state a move from `node` reached, judged `j`: counts it, and queues it when
  /// its likeness is new, its game from `state` (whose buffer is taken) or, when null, the
  /// solver's own game as it stands. A pass is confirmed into `result`.
  Taken Take(int node, const HeldMove& move, const Judgement& j, GameState* state, KeySet& seen,
             Frontier& frontier, SolveResult& result);

  std::vector<Play> _plays;  ///< lane 0 first
  std::vector<std::unique_ptr<LaneGame>> _laneGames;
  std::vector<std::thread> _threads;
  std::array<KeyRun, 6> _runs;
  // One expansion handed to the lanes: `_parent` and `_expansion` are set before
  // `_nextKeySet` is reset (released) and `_generation` moves on; `_runs[k]` is written by
  // the lane that took key set k, and read once its `done` holds `_expansion`.
  const GameState* _parent = nullptr;
  uint64_t _expansion = 0;
  alignas(64) std::atomic<uint64_t> _generation{0};
  alignas(64) std::atomic<int> _nextKeySet{0};
  alignas(64) std::atomic<bool> _stop{false};
  std::atomic<int> _lanesReady{0};
  std::atomic<bool> _laneFailed{false};
  std::array<std::unique_ptr<ClimbDistance>, kModels> _models;
  int _grainPx = 4;
  int _grainSpeed = 8;
  std::chrono::steady_clock::time_point _start;
  double _nextReport = 1.0;              ///< seconds into the solve of the next progress report
  std::vector<TargetGuide> _ringGuides;  ///< in the order of `_rings`
  std::unique_ptr<TargetGuide> _exitGuide;
  int _startLives = 0;
  std::vector<Node> _nodes;
  uint64_t _everHeld = 0;  ///< rings some judged state held
  uint64_t _bestHeld = 0;  ///< rings of the best judged state
  long long _dropped = 0;
  Cell _exitCell{-1, -1};
};

}  // namespace kolo::level
