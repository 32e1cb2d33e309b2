// The search and the settling of places of LevelProver.

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "solve/ball_placement.hpp"
#include "solve/level_prover.hpp"
#include "solve/level_solver.hpp"

namespace kolo::level {
namespace {

constexpr HeldMove kKeySets[] = {{false, false, true, 0}, {false, true, false, 0},
                                 {true, false, true, 0},  {true, true, false, 0},
                                 {true, false, false, 0}, {false, false, false, 0}};
constexpr int kStepMarks[] = {4, 10, 20};
constexpr int kMarks = 3;
// A death runs 30 steps before the ball comes back; more means it never does.
constexpr int kMaxIdle = 60;
// States remembered at most (some 180 bytes each with their moves): a bound on memory.
constexpr size_t kMaxNodes = 6'000'000;
constexpr int kFar = 1 << 30;
// Each targeted search gets at most this long.
constexpr double kSearchSeconds = 3.0;

}  // namespace

bool LevelProver::Play(int move, Judgement& j, int& idleSteps) {
  const HeldMove& keys = kKeySets[move / kMarks];
  const int steps = kStepMarks[move % kMarks];
  idleSteps = 0;
  for (int s = 0; s < steps; ++s) {
    keys.Latch(_latch);
    _session.Step();
    j = Judge();
    if (j.passed || j.lost) return !j.lost;
    if (j.dead) break;
  }
  while (j.dead && idleSteps < kMaxIdle) {
    _session.Step();
    ++idleSteps;
    j = Judge();
  }
  return !j.lost && !j.dead;
}

void LevelProver::Explore(double deadline,
                          const std::function<void(const ProveProgress&)>& progress) {
  _capture->Restore(_initial);
  const Judgement root = Judge();
  _nodes.push_back(Node{-1, PlaceOf(root.place), 0, 0, 0, -1});
  _byKey.emplace(root.key, 0);
  std::deque<std::pair<int, GameState>> queue;
  queue.emplace_back(0, _initial);
  GameState parent;
  while (!queue.empty()) {
    if (Since() >= deadline || _nodes.size() >= kMaxNodes) return;
    Report(progress, "search");
    const int node = queue.front().first;
    parent.bytes.swap(queue.front().second.bytes);
    queue.pop_front();
    _edgeStart.push_back(static_cast<uint32_t>(_edges.size()));
    const uint32_t first = _edgeStart.back();
    const uint64_t parentKey = [&] {
      _capture->Restore(parent);
      return Judge().key;
    }();
    for (int k = 0; k < 6; ++k) {
      _capture->Restore(parent);
      int steps = 0;
      for (int mark = 0; mark < kMarks; ++mark) {
        Judgement j;
        bool died = false;
        while (steps < kStepMarks[mark]) {
          kKeySets[k].Latch(_latch);
          _session.Step();
          ++steps;
          j = Judge();
          if (j.dead || j.passed || j.lost) break;
        }
        if (j.passed) {
          if (_nodes[static_cast<size_t>(node)].finish < 0)
            _nodes[static_cast<size_t>(node)].finish = static_cast<int8_t>(k * kMarks + mark);
          break;
        }
        if (j.lost) break;
        int idle = 0;
        if (j.dead) {
          died = true;
          while (j.dead && idle < kMaxIdle) {
            _session.Step();
            ++idle;
            j = Judge();
          }
          if (j.dead || j.lost) break;
        }
        if (j.key != parentKey) {
          int to = 0;
          if (const auto found = _byKey.find(j.key); found != _byKey.end()) {
            to = found->second;
          } else {
            to = static_cast<int>(_nodes.size());
            _nodes.push_back(Node{node, PlaceOf(j.place), static_cast<uint8_t>(k),
                                  static_cast<uint8_t>(steps), static_cast<uint8_t>(idle), -1});
            _byKey.emplace(j.key, to);
            queue.emplace_back(to, GameState{});
            _capture->Save(queue.back().second);
          }
          bool known = false;
          for (uint32_t e = first; e < _edges.size(); ++e)
            known = known || _edges[e].to == to;
          if (!known)
            _edges.push_back(
                Edge{to, static_cast<uint8_t>(k * kMarks + mark), static_cast<uint8_t>(idle)});
        }
        if (died) break;
      }
    }
  }
  _exhausted = true;
}

void LevelProver::WayOut() {
  const size_t n = _nodes.size();
  _edgeStart.push_back(static_cast<uint32_t>(_edges.size()));
  // Moves into each node, from the nodes that were expanded.
  std::vector<uint32_t> inStart(n + 1, 0);
  const size_t expanded = _edgeStart.size() - 1;
  for (const Edge& e : _edges)
    ++inStart[static_cast<size_t>(e.to) + 1];
  for (size_t k = 0; k < n; ++k)
    inStart[k + 1] += inStart[k];
  std::vector<uint32_t> fill(inStart.begin(), inStart.end() - 1);
  std::vector<uint32_t> inEdges(_edges.size());
  for (size_t from = 0; from < expanded; ++from)
    for (uint32_t e = _edgeStart[from]; e < _edgeStart[from + 1]; ++e)
      inEdges[fill[static_cast<size_t>(_edges[e].to)]++] = e;
  std::vector<int> fromOf(_edges.size());
  for (size_t from = 0; from < expanded; ++from)
    for (uint32_t e = _edgeStart[from]; e < _edgeStart[from + 1]; ++e)
      fromOf[e] = static_cast<int>(from);
  _distance.assign(n, kFar);
  _next.assign(n, -1);
  std::deque<int> queue;
  for (size_t k = 0; k < n; ++k) {
    if (_nodes[k].finish >= 0) {
      _distance[k] = 0;
      queue.push_back(static_cast<int>(k));
    }
  }
  while (!queue.empty()) {
    const int v = queue.front();
    queue.pop_front();
    for (uint32_t i = inStart[static_cast<size_t>(v)]; i < inStart[static_cast<size_t>(v) + 1];
         ++i) {
      const uint32_t e = inEdges[i];
      const int u = fromOf[e];
      if (_distance[static_cast<size_t>(u)] != kFar) continue;
      _distance[static_cast<size_t>(u)] = _distance[static_cast<size_t>(v)] + 1;
      _next[static_cast<size_t>(u)] = static_cast<int>(e);
      queue.push_back(u);
    }
  }
}

bool LevelProver::TargetedSearch(double seconds) {
  GameState here;
  _capture->Save(here);
  _solver->StartFrom(here);
  ++_result->searches;
  const SolveResult found = _solver->Solve(seconds, nullptr);
  _capture->Restore(here);
  return found.solved;
}

bool LevelProver::Finish(int node, double deadline) {
  Reconstruct(node);
  ++_result->replays;
  std::vector<int> visited{_nodes[static_cast<size_t>(node)].place};
  int m = node;
  const int limit = 4 * _distance[static_cast<size_t>(node)] + 200;
  bool passed = false;
  for (int hop = 0; hop < limit; ++hop) {
    Judgement j;
    int idle = 0;
    const Node& here = _nodes[static_cast<size_t>(m)];
    const int move = here.finish >= 0
                         ? here.finish
                         : _edges[static_cast<size_t>(_next[static_cast<size_t>(m)])].move;
    if (!Play(move, j, idle)) break;
    if (j.passed) {
      passed = true;
      break;
    }
    visited.push_back(PlaceOf(j.place));
    const auto found = _byKey.find(j.key);
    if (found == _byKey.end() || _distance[static_cast<size_t>(found->second)] == kFar) break;
    m = found->second;
  }
  if (!passed) {
    const Judgement j = Judge();
    if (j.lost || j.dead) return false;
    passed = TargetedSearch(std::min(kSearchSeconds, std::max(0.5, deadline - Since())));
  }
  if (passed)
    for (const int p : visited)
      _settled[static_cast<size_t>(p)] = 1;
  return passed;
}

ProveResult LevelProver::Prove(double budgetSeconds,
                               const std::function<void(const ProveProgress&)>& progress) {
  _start = std::chrono::steady_clock::now();
  _nextReport = 1.0;
  ProveResult result;
  _result = &result;
  result.totalRings = _original.mTotalNumRings;
  _capture->Restore(_initial);
  result.neverReached = Lost(Bound());
  if (!result.neverReached.empty()) {
    result.verdict = ProveResult::Verdict::Trapped;
    result.last.seconds = Since();
    return result;
  }

  Explore(budgetSeconds * 0.5, progress);
  WayOut();

  // Per place, its first state and its state nearest to a pass.
  std::vector<int> first(_places.size(), -1);
  std::vector<int> nearest(_places.size(), -1);
  for (size_t k = 0; k < _nodes.size(); ++k) {
    const size_t p = static_cast<size_t>(_nodes[k].place);
    if (first[p] < 0) first[p] = static_cast<int>(k);
    if (_distance[k] != kFar &&
        (nearest[p] < 0 || _distance[k] < _distance[static_cast<size_t>(nearest[p])]))
      nearest[p] = static_cast<int>(k);
  }
  const size_t searchedPlaces = first.size();
  std::vector<size_t> open;
  for (size_t p = 0; p < searchedPlaces; ++p) {
    if (Since() >= budgetSeconds) break;
    Report(progress, "finish");
    if (_settled[p] != 0) continue;
    if (nearest[p] < 0 || !Finish(nearest[p], budgetSeconds)) open.push_back(p);
  }

  // Places with no way out: a trap when the bound says so, else one more search.
  std::map<std::tuple<uint64_t, int, int, std::vector<std::string>>, size_t> trapGroups;
  for (const size_t p : open) {
    if (_settled[p] != 0) continue;
    if (Since() >= budgetSeconds) {
      result.left.push_back("not reached in the budget");
      break;
    }
    Report(progress, "traps");
    const int node = first[p];
    Reconstruct(node);
    const std::vector<LostTarget> lost = Lost(Bound());
    const PlaceKey& key = _places[p];
    if (!lost.empty()) {
      _settled[p] = 2;
      std::vector<std::string> names;
      for (const LostTarget& t : lost)
        names.push_back(LostText(t));
      const auto group = std::make_tuple(key.rings, int{key.form}, int{key.up}, names);
      if (trapGroups.count(group) != 0) continue;
      trapGroups[group] = result.traps.size();
      TrapFinding t;
      t.cell = {key.col, key.row};
      t.form = key.form != 0 ? BallForm::LargeBall : BallForm::SmallBall;
      t.gravityUp = key.up != 0;
      for (uint64_t m = key.rings; m != 0; m &= m - 1)
        ++t.rings;
      t.lost = lost;
      t.witness = PathTo(node);
      result.traps.push_back(std::move(t));
      continue;
    }
    if (TargetedSearch(std::min(kSearchSeconds, std::max(0.5, budgetSeconds - Since())))) {
      _settled[p] = 1;
      continue;
    }
    int rings = 0;
    for (uint64_t m = key.rings; m != 0; m &= m - 1)
      ++rings;
    result.left.push_back("cell " + CellText({key.col, key.row}) + ", " +
                          FormText(key.form != 0 ? BallForm::LargeBall : BallForm::SmallBall) +
                          (key.up != 0 ? " under the gravity bonus" : "") + ", " +
                          std::to_string(rings) + " of " + std::to_string(result.totalRings) +
                          " rings: no pass found, and the bound does not rule one out");
  }
  for (size_t p = 0; p < searchedPlaces; ++p)
    if (_settled[p] == 0 && result.left.empty()) result.left.push_back("not reached in the budget");
  if (!_exhausted)
    result.left.insert(result.left.begin(), "the search from the start stopped at " +
                                                std::to_string(_nodes.size()) +
                                                " states, before it ran out of new ones");

  _progress.seconds = Since();
  _progress.states = static_cast<long long>(_nodes.size());
  _progress.classes = static_cast<int>(searchedPlaces);
  _progress.settled = static_cast<int>(
      std::count_if(_settled.begin(), _settled.begin() + static_cast<long>(searchedPlaces),
                    [](uint8_t s) { return s != 0; }));
  result.last = _progress;
  if (!result.traps.empty()) {
    result.verdict = ProveResult::Verdict::Trapped;
  } else if (result.left.empty()) {
    result.verdict = ProveResult::Verdict::Proven;
  } else {
    result.verdict = ProveResult::Verdict::Undecided;
  }
  _result = nullptr;
  return result;
}

}  // namespace kolo::level
