// The search loop of LevelSolver: best-first over saved states of the running game.

#include <algorithm>
#include <chrono>
#include <queue>
#include <unordered_set>

#include "level_solver.hpp"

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

double Priority(int rings, int distance, long long steps) {
  // A ring outweighs any distance; among equals the nearer, then the shorter path.
  return rings * 1000.0 - std::min(distance, 200) * 4.0 - static_cast<double>(steps) * 0.02;
}

/// The open states, best first, their saved games held in reusable slots.
class Frontier {
 public:
  struct Entry {
    double priority;
    int node;
    size_t slot;
    bool operator<(const Entry& other) const { return priority < other.priority; }
  };

  void Push(double priority, int node, StateCapture& capture) {
    size_t slot = 0;
    if (_free.empty()) {
      slot = _slots.size();
      _slots.emplace_back();
    } else {
      slot = _free.back();
      _free.pop_back();
    }
    capture.Save(_slots[slot]);
    _heap.push({priority, node, slot});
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
    for (size_t k = entries.size() / 2; k < entries.size(); ++k)
      _free.push_back(entries[k].slot);
    entries.resize(entries.size() / 2);
    _heap = std::priority_queue<Entry>(entries.begin(), entries.end());
  }

  std::priority_queue<Entry> _heap;
  std::vector<GameState> _slots;
  std::vector<size_t> _free;
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

SolveResult LevelSolver::Solve(double budgetSeconds,
                               const std::function<void(const SolveProgress&)>& progress) {
  const Clock::time_point start = Clock::now();
  SolveResult result;
  SolveProgress& p = result.last;
  p.totalRings = _original.mTotalNumRings;
  p.bestDistance = DistanceField::kFar;
  _nodes.assign(1, Node{-1, {}, 0});
  std::unordered_set<uint64_t> seen;
  Frontier frontier;
  const Judgement root = Judge();
  seen.insert(root.key);
  p.bestDistance = root.distance;
  frontier.Push(0.0, 0, *_capture);
  GameState parent;
  double nextReport = 1.0;
  while (!frontier.Empty() && Since(start) < budgetSeconds) {
    if (Since(start) >= nextReport) {
      p.seconds = Since(start);
      if (progress) progress(p);
      nextReport += 1.0;
    }
    const int node = frontier.Pop(parent);
    const long long baseSteps = _nodes[static_cast<size_t>(node)].steps;
    for (const HeldMove& keys : kKeySets) {
      _capture->Restore(parent);
      int steps = 0;
      for (const int mark : kStepMarks) {
        Judgement j;
        while (steps < mark) {
          keys.Latch(_latch);
          _session.Step();
          ++steps;
          j = Judge();
          if (j.dead || j.passed) break;
        }
        HeldMove move = keys;
        move.steps = steps;
        if (j.dead) break;
        if (j.passed) {
          if (Confirm(PathTo(node, move), result)) {
            p.seconds = Since(start);
            return result;
          }
          ++result.rejectedCandidates;
          break;
        }
        ++p.states;
        if (j.rings > p.rings || (j.rings == p.rings && j.distance < p.bestDistance)) {
          p.rings = j.rings;
          p.bestDistance = j.distance;
        }
        if (!seen.insert(j.key).second) continue;
        _nodes.push_back(Node{node, move, baseSteps + steps});
        const int child = static_cast<int>(_nodes.size()) - 1;
        frontier.Push(Priority(j.rings, j.distance, baseSteps + steps), child, *_capture);
      }
    }
  }
  p.seconds = Since(start);
  return result;
}

}  // namespace kolo::level
