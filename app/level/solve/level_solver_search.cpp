// The search loop of LevelSolver: best-first over saved states of the running game.

#include <algorithm>
#include <chrono>
#include <queue>
#include <unordered_set>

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
  Frontier(std::unordered_set<uint64_t>& seen, long long& dropped)
      : _seen(seen), _dropped(dropped) {}

  void Push(double priority, int node, uint64_t key, StateCapture& capture) {
    size_t slot = 0;
    if (_free.empty()) {
      slot = _slots.size();
      _slots.emplace_back();
    } else {
      slot = _free.back();
      _free.pop_back();
    }
    capture.Save(_slots[slot]);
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
      _seen.erase(entries[k].key);
      ++_dropped;
    }
    entries.resize(entries.size() / 2);
    _heap = std::priority_queue<Entry>(entries.begin(), entries.end());
  }

  std::priority_queue<Entry> _heap;
  std::vector<GameState> _slots;
  std::vector<size_t> _free;
  std::unordered_set<uint64_t>& _seen;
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
  std::unordered_set<uint64_t> seen;
  Frontier frontier(seen, _dropped);
  const Judgement root = Judge();
  seen.insert(root.key);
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

bool LevelSolver::Expand(int node, const GameState& parent, std::unordered_set<uint64_t>& seen,
                         Frontier& frontier, SolveResult& result) {
  SolveProgress& p = result.last;
  const long long baseSteps = _nodes[static_cast<size_t>(node)].steps;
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
        ended = Ended(j);
      }
      if (!ended) j = Judge();
      HeldMove move = keys;
      move.steps = steps;
      if (j.dead) break;
      if (j.passed) {
        if (Confirm(PathTo(node, move), result)) return true;
        ++result.rejectedCandidates;
        break;
      }
      ++p.states;
      _everHeld |= j.ringMask;
      if (j.rings > p.rings || (j.rings == p.rings && j.distance < p.bestDistance)) {
        p.rings = j.rings;
        p.bestDistance = j.distance;
        _bestHeld = j.ringMask;
      }
      if (!seen.insert(j.key).second) continue;
      _nodes.push_back(Node{node, move, baseSteps + steps});
      const int child = static_cast<int>(_nodes.size()) - 1;
      frontier.Push(Priority(j.rings, j.distance, baseSteps + steps), child, j.key, *_capture);
    }
  }
  return false;
}

}  // namespace kolo::level
