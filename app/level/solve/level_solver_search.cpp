// The search loop of LevelSolver: best-first over saved states of the running game.

#include <algorithm>
#include <chrono>
#include <queue>

#include "solve/level_solver.hpp"

#include "level/kolo_const.hpp"

namespace kolo::level {
namespace {

using Clock = std::chrono::steady_clock;

constexpr HeldMove kKeySets[] = {{false, false, true, 0}, {false, true, false, 0},
                                 {true, false, true, 0},  {true, true, false, 0},
                                 {true, false, false, 0}, {false, false, false, 0}};
// A move of one key set is judged after each of these many steps in a row, so one
// restore serves three moves of different lengths.
constexpr int kStepMarks[] = {4, 10, 20};
// Open states kept at most; past it the worse half is dropped.
constexpr size_t kMaxOpen = 60000;
// States remembered at most (their moves and likeness, some 70 bytes each): a bound on
// the memory of a long search.
constexpr size_t kMaxNodes = 8'000'000;

double Priority(int rings, int distance, long long steps) {
  // A ring outweighs any distance; among equals the nearer, then the shorter path.
  return rings * 1000.0 - std::min(distance, 200) * 4.0 - static_cast<double>(steps) * 0.02;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

/// The open states, best first, their saved games held in reusable slots.
class LevelSolver::Frontier {
 public:
  struct Entry {
    double priority;
    int node;
    size_t slot;
    uint64_t key;
    bool operator<(const Entry& other) const { return priority < other.priority; }
  };

  /// `seen` holds the keys of the states queued or expanded; a state dropped to keep the
  /// queue bounded leaves it again, so the search may reach it once more.
  /// `dropped` counts the entries dropped to keep the queue bounded.
  Frontier(KeySet& seen, long long& dropped) : _seen(seen), _dropped(dropped) {}

  void Push(double priority, int node, uint64_t key, StateCapture& capture) {
    const size_t slot = TakeSlot();
    capture.Save(_slots[slot]);
    _heap.push({priority, node, slot, key});
    if (_heap.size() > kMaxOpen) Prune();
  }

  /// The same with the state already saved in `state`, whose buffer is taken (and given
  /// another to reuse).
  void Push(double priority, int node, uint64_t key, GameState& state) {
    const size_t slot = TakeSlot();
    _slots[slot].bytes.swap(state.bytes);
    _heap.push({priority, node, slot, key});
    if (_heap.size() > kMaxOpen) Prune();
  }

  bool Empty() const { return _heap.empty(); }

  /// Takes the best entry; its state is copied into `state`.
  int Pop(GameState& state) {
    const Entry top = _heap.top();
    _heap.pop();
    state.bytes.swap(_slots[top.slot].bytes);
    _free.push_back(top.slot);
    return top.node;
  }

 private:
  /// A slot for one more state: a freed one when there is one.
  size_t TakeSlot() {
    if (_free.empty()) {
      _slots.emplace_back();
      return _slots.size() - 1;
    }
    const size_t slot = _free.back();
    _free.pop_back();
    return slot;
  }

  void Prune() {
    std::vector<Entry> entries;
    entries.reserve(_heap.size());
    while (!_heap.empty()) {
      entries.push_back(_heap.top());
      _heap.pop();
    }
    // Popped best first: keep the first half.
    for (size_t k = entries.size() / 2; k < entries.size(); ++k) {
      _free.push_back(entries[k].slot);
      _seen.Erase(entries[k].key);
      ++_dropped;
    }
    entries.resize(entries.size() / 2);
    _heap = std::priority_queue<Entry>(entries.begin(), entries.end());
  }

  std::priority_queue<Entry> _heap;
  std::vector<GameState> _slots;
  std::vector<size_t> _free;
  KeySet& _seen;
  long long& _dropped;
};

SolveResult LevelSolver::Solve(double budgetSeconds,
                               const std::function<void(const SolveProgress&)>& progress) {
  _start = Clock::now();
  _nextReport = 1.0;
  SolveResult result;
  result.last.totalRings = _original.mTotalNumRings;
  result.last.bestDistance = DistanceField::kFar;
  GameState initial;
  _capture->Save(initial);
  // Coarse likeness first: fewer states, enough for most levels. Then a finer one for the
  // passages that need more care, with the rest of the budget.
  const struct {
    int px;
    int speed;
    double share;
  } kPhases[] = {{6, 12, 0.35}, {4, 8, 1.0}};
  _everHeld = 0;
  _bestHeld = 0;
  _dropped = 0;
  for (const auto& phase : kPhases) {
    _capture->Restore(initial);
    result.exhausted = false;
    _dropped = 0;
    if (Search(phase.px, phase.speed, budgetSeconds * phase.share, result, progress)) break;
    if (result.outOfRoom) break;
    // The coarse search may end early, out of states or of its share: the finer one goes
    // on with the rest of the budget. Out of time, or out of states in the finer one, the
    // search is over.
    if (Since(_start) >= budgetSeconds) break;
  }
  result.last.seconds = Since(_start);
  if (!result.solved) {
    result.dropped = _dropped;
    const uint64_t all = _rings.size() >= 64 ? ~uint64_t{0} : (uint64_t{1} << _rings.size()) - 1;
    const uint64_t lacking = (_everHeld & all) != all ? all & ~_everHeld : all & ~_bestHeld;
    for (size_t k = 0; k < _rings.size() && k < 64; ++k)
      if ((lacking >> k) & 1)
        result.unreachedRings.push_back({_rings[k]->position()->x / KoloConst::TILE_SIZE,
                                         _rings[k]->position()->y / KoloConst::TILE_SIZE});
    if (result.unreachedRings.empty()) result.exitCell = _exitCell;
  }
  return result;
}

bool LevelSolver::Search(int grainPx, int grainSpeed, double deadline, SolveResult& result,
                         const std::function<void(const SolveProgress&)>& progress) {
  _grainPx = grainPx;
  _grainSpeed = grainSpeed;
  SolveProgress& p = result.last;
  _nodes.assign(1, Node{-1, {}, 0});
  KeySet seen;
  Frontier frontier(seen, _dropped);
  const Judgement root = Judge(_plays[0]);
  seen.Insert(root.key);
  if (p.rings == 0) p.bestDistance = std::min(p.bestDistance, root.distance);
  frontier.Push(0.0, 0, root.key, *_capture);
  GameState parent;
  while (Since(_start) < deadline) {
    if (frontier.Empty()) {
      result.exhausted = true;
      return false;
    }
    if (_nodes.size() >= kMaxNodes) {
      result.outOfRoom = true;
      return false;
    }
    if (Since(_start) >= _nextReport) {
      p.seconds = Since(_start);
      if (progress) progress(p);
      _nextReport += 1.0;
    }
    const int node = frontier.Pop(parent);
    if (Expand(node, parent, seen, frontier, result)) return true;
  }
  return false;
}

void LevelSolver::RunKeySet(Play& play, int k, const GameState& parent, KeyRun& run) {
  const HeldMove& keys = kKeySets[k];
  play.capture->Restore(parent);
  run.marks = 0;
  int steps = 0;
  for (const int mark : kStepMarks) {
    Judgement& j = run.judgements[static_cast<size_t>(run.marks)];
    j = Judgement{};
    // Between the marks only an end matters; the whole judgement is made at the mark.
    bool ended = false;
    while (steps < mark && !ended) {
      keys.Latch(*play.latch);
      play.session->Step();
      ++steps;
      ended = Ended(play, j);
    }
    if (!ended) j = Judge(play);
    const size_t m = static_cast<size_t>(run.marks);
    run.steps[m] = steps;
    ++run.marks;
    if (j.dead || j.passed) return;
    // Saved whether or not its likeness is known: only Expand, after the key sets before
    // this one, knows.
    play.capture->Save(run.states[m]);
  }
}

void LevelSolver::TakeKeySets(Play& play) {
  // A lane late from the last expansion may take a key set of this one: the counter's
  // reset is released after the parent and the expansion's number are set.
  for (int k = _nextKeySet.fetch_add(1, std::memory_order_acq_rel); k < 6;
       k = _nextKeySet.fetch_add(1, std::memory_order_acq_rel)) {
    KeyRun& run = _runs[static_cast<size_t>(k)];
    RunKeySet(play, k, *_parent, run);
    run.done.store(_expansion, std::memory_order_release);
  }
}

void LevelSolver::LaneLoop(int lane) {
  try {
    SetUpLane(lane);
  } catch (...) {
    _laneFailed.store(true);
  }
  _lanesReady.fetch_add(1);
  _lanesReady.notify_all();
  uint64_t seenGeneration = 0;
  for (;;) {
    // Expansions follow each other within microseconds during a search: spin a little
    // before sleeping on the counter.
    uint64_t g = _generation.load(std::memory_order_acquire);
    for (int spin = 0; g == seenGeneration && spin < 20000; ++spin) {
      __builtin_ia32_pause();
      g = _generation.load(std::memory_order_acquire);
    }
    while (g == seenGeneration) {
      _generation.wait(g, std::memory_order_acquire);
      g = _generation.load(std::memory_order_acquire);
    }
    seenGeneration = g;
    if (_stop.load()) return;
    TakeKeySets(_plays[static_cast<size_t>(lane)]);
  }
}

LevelSolver::Taken LevelSolver::Take(int node, const HeldMove& move, const Judgement& j,
                                     GameState* state, KeySet& seen, Frontier& frontier,
                                     SolveResult& result) {
  SolveProgress& p = result.last;
  if (j.dead) return Taken::KeySetOver;
  if (j.passed) {
    if (Confirm(PathTo(node, move), result)) return Taken::Solved;
    ++result.rejectedCandidates;
    return Taken::KeySetOver;
  }
  ++p.states;
  _everHeld |= j.ringMask;
  if (j.rings > p.rings || (j.rings == p.rings && j.distance < p.bestDistance)) {
    p.rings = j.rings;
    p.bestDistance = j.distance;
    _bestHeld = j.ringMask;
  }
  if (!seen.Insert(j.key)) return Taken::Next;
  const long long steps = _nodes[static_cast<size_t>(node)].steps + move.steps;
  _nodes.push_back(Node{node, move, steps});
  const int child = static_cast<int>(_nodes.size()) - 1;
  const double priority = Priority(j.rings, j.distance, steps);
  if (state == nullptr) {
    frontier.Push(priority, child, j.key, *_capture);
  } else {
    frontier.Push(priority, child, j.key, *state);
  }
  return Taken::Next;
}

bool LevelSolver::Expand(int node, const GameState& parent, KeySet& seen, Frontier& frontier,
                         SolveResult& result) {
  if (_plays.size() == 1) {
    // One lane: each state is taken as it is reached, and saved only when it is new.
    for (const HeldMove& keys : kKeySets) {
      _capture->Restore(parent);
      int steps = 0;
      for (const int mark : kStepMarks) {
        Judgement j;
        // Between the marks only an end matters; the whole judgement is made at the mark.
        bool ended = false;
        while (steps < mark && !ended) {
          keys.Latch(_latch);
          _session.Step();
          ++steps;
          ended = Ended(_plays[0], j);
        }
        if (!ended) j = Judge(_plays[0]);
        HeldMove move = keys;
        move.steps = steps;
        const Taken taken = Take(node, move, j, nullptr, seen, frontier, result);
        if (taken == Taken::Solved) return true;
        if (taken == Taken::KeySetOver) break;
      }
    }
    return false;
  }
  // Every key set is played by the lanes at once; their states are taken in key-set order,
  // as one lane takes them, each as soon as its key set is played.
  _parent = &parent;
  ++_expansion;
  _nextKeySet.store(0, std::memory_order_release);
  _generation.fetch_add(1, std::memory_order_release);
  _generation.notify_all();
  TakeKeySets(_plays[0]);
  for (int k = 0; k < 6; ++k) {
    KeyRun& run = _runs[static_cast<size_t>(k)];
    while (run.done.load(std::memory_order_acquire) != _expansion)
      __builtin_ia32_pause();
    for (int m = 0; m < run.marks; ++m) {
      HeldMove move = kKeySets[k];
      move.steps = run.steps[static_cast<size_t>(m)];
      const Taken taken = Take(node, move, run.judgements[static_cast<size_t>(m)],
                               &run.states[static_cast<size_t>(m)], seen, frontier, result);
      if (taken == Taken::Solved) {
        // The lanes still playing write into `_runs`: let them finish first.
        for (const KeyRun& other : _runs)
          while (other.done.load(std::memory_order_acquire) != _expansion)
            __builtin_ia32_pause();
        return true;
      }
      if (taken == Taken::KeySetOver) break;
    }
  }
  return false;
}

}  // namespace kolo::level
