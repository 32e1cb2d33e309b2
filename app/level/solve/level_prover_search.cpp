// The search and the settling of places of LevelProver.

#include <algorithm>
#include <deque>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_set>

#include "solve/ball_placement.hpp"
#include "solve/level_prover.hpp"
#include "solve/level_solver.hpp"

namespace kolo::level {
namespace {

int RingCount(uint64_t rings) {
  int n = 0;
  for (; rings != 0; rings &= rings - 1)
    ++n;
  return n;
}

constexpr HeldMove kKeySets[] = {{false, false, true, 0}, {false, true, false, 0},
                                 {true, false, true, 0},  {true, true, false, 0},
                                 {true, false, false, 0}, {false, false, false, 0}};
constexpr int kStepMarks[] = {4, 10, 20};
constexpr int kMarks = 3;
// A death runs 30 steps before the ball comes back; more means it never does.
constexpr int kMaxIdle = 60;
// States remembered at most (their saved games, some 300 to 600 bytes each, and their
// moves): a bound on memory.
constexpr size_t kMaxNodes = 2'000'000;
// Each targeted search gets at most this long.
constexpr double kSearchSeconds = 3.0;

}  // namespace

bool LevelProver::Play(int move, Judgement& j, int& idleSteps, std::vector<int>* visited) {
  const HeldMove& keys = kKeySets[move / kMarks];
  const int steps = kStepMarks[move % kMarks];
  idleSteps = 0;
  j = Judgement{};
  for (int s = 0; s < steps; ++s) {
    keys.Latch(_latch);
    _session.Step();
    if (Halted(j)) break;
    if (visited != nullptr) {
      const int place = PlaceOf(Place());
      if (visited->empty() || visited->back() != place) visited->push_back(place);
    }
  }
  if (j.passed || j.lost) return !j.lost;
  while (j.dead && idleSteps < kMaxIdle) {
    _session.Step();
    ++idleSteps;
    j = Judgement{};
    Halted(j);
  }
  if (j.dead || j.lost) return false;
  j = Judge();
  return true;
}

void LevelProver::Explore(double deadline,
                          const std::function<void(const ProveProgress&)>& progress) {
  _capture->Restore(_initial);
  AddNode(Judge(), -1, 0, 0, 0);
  // Breadth first: the states are numbered in the order they are reached, so the next to
  // expand is simply the next number.
  for (size_t next = 0; next < _nodes.size(); ++next) {
    if (Since() >= deadline || _nodes.size() >= kMaxNodes) return;
    Report(progress, "search");
    const int node = static_cast<int>(next);
    const uint64_t parentLikeness = _nodes[next].likeness;
    _edgeStart.push_back(static_cast<uint32_t>(_edges.size()));
    const uint32_t first = _edgeStart.back();
    for (int k = 0; k < 6; ++k) {
      RestoreNode(node);
      int steps = 0;
      // One run of the key set serves its three lengths: judged at each mark in turn.
      for (int mark = 0; mark < kMarks; ++mark) {
        Judgement j;
        bool died = false;
        bool halted = false;
        while (steps < kStepMarks[mark] && !halted) {
          kKeySets[k].Latch(_latch);
          _session.Step();
          ++steps;
          halted = Halted(j);
        }
        if (j.passed) {
          if (_nodes[next].finish < 0) _nodes[next].finish = static_cast<int8_t>(k * kMarks + mark);
          break;
        }
        if (j.lost) break;
        int idle = 0;
        if (j.dead) {
          died = true;
          while (j.dead && idle < kMaxIdle) {
            _session.Step();
            ++idle;
            j = Judgement{};
            Halted(j);
          }
          if (j.dead || j.lost) break;
        }
        j = Judge();
        if (j.likeness != parentLikeness) {
          int to = Known(j);
          if (to < 0) to = AddNode(j, node, k, steps, idle);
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
  _distance.assign(n, kFarMoves);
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
      if (_distance[static_cast<size_t>(u)] != kFarMoves) continue;
      _distance[static_cast<size_t>(u)] = _distance[static_cast<size_t>(v)] + 1;
      _next[static_cast<size_t>(u)] = static_cast<int>(e);
      queue.push_back(u);
    }
  }
  for (size_t k = 0; k < n; ++k) {
    int& best = _placeNearest[static_cast<size_t>(_nodes[k].place)];
    if (_distance[k] < kFarMoves &&
        (best < 0 || _distance[k] < _distance[static_cast<size_t>(best)]))
      best = static_cast<int>(k);
  }
}

bool LevelProver::TargetedSearch(double seconds) {
  GameState here;
  _capture->Save(here);
  _solver->StartFrom(here);
  ++_result->searches;
  const SolveResult found = _solver->Solve(seconds, nullptr);
  _capture->Restore(here);
  if (!found.solved) return false;
  // The pass is confirmed; playing it here once more settles every place it goes through.
  std::vector<int> visited{PlaceOf(Place())};
  for (const HeldMove& m : found.moves) {
    for (int k = 0; k < m.steps; ++k) {
      m.Latch(_latch);
      _session.Step();
      Judgement j;
      if (Halted(j)) break;
      const int place = PlaceOf(Place());
      if (visited.back() != place) visited.push_back(place);
    }
  }
  for (const int p : visited)
    _settled[static_cast<size_t>(p)] = 1;
  _capture->Restore(here);
  return true;
}

LevelProver::Search LevelProver::GuidedSearch(double seconds) {
  const double until = Since() + seconds;
  struct Open {
    int distance;
    int index;
    bool operator<(const Open& o) const {
      return distance != o.distance ? distance > o.distance : index > o.index;
    }
  };
  struct Step {
    int parent;
    int move;
  };
  std::vector<GameState> states(1);
  std::vector<Step> steps{{-1, 0}};
  _capture->Save(states[0]);
  const GameState here = states[0];
  std::priority_queue<Open> open;
  open.push({0, 0});
  std::unordered_set<uint64_t> seen{FineLikeness(Judge())};
  // No guide: after every state that has one.
  constexpr int kUnguided = 1 << 20;
  int passedFrom = -1;
  int passedMove = -1;
  while (!open.empty() && passedFrom < 0 && Since() < until) {
    const int from = open.top().index;
    open.pop();
    for (int k = 0; k < 6 && passedFrom < 0; ++k) {
      _capture->Restore(states[static_cast<size_t>(from)]);
      int played = 0;
      for (int mark = 0; mark < kMarks; ++mark) {
        Judgement j;
        bool halted = false;
        while (played < kStepMarks[mark] && !halted) {
          kKeySets[k].Latch(_latch);
          _session.Step();
          ++played;
          halted = Halted(j);
        }
        if (j.passed) {
          passedFrom = from;
          passedMove = k * kMarks + mark;
          break;
        }
        if (halted) break;
        j = Judge();
        // Finer than the likeness: a search from one state can afford it, and it misses
        // fewer of the narrow ways.
        if (!seen.insert(FineLikeness(j)).second) continue;
        const int guide = Guide(j);
        const int distance = guide >= 0 ? _distance[static_cast<size_t>(guide)] : kUnguided;
        states.emplace_back();
        _capture->Save(states.back());
        steps.push_back({from, k * kMarks + mark});
        open.push({distance, static_cast<int>(states.size()) - 1});
      }
    }
  }
  _capture->Restore(here);
  if (passedFrom < 0) return open.empty() ? Search::kExhausted : Search::kOutOfTime;
  std::vector<int> moves{passedMove};
  for (int n = passedFrom; n > 0; n = steps[static_cast<size_t>(n)].parent)
    moves.push_back(steps[static_cast<size_t>(n)].move);
  std::reverse(moves.begin(), moves.end());
  // Played again from here, the moves settle every place they go through.
  std::vector<int> visited{PlaceOf(Place())};
  Judgement j;
  for (const int move : moves) {
    int idle = 0;
    if (!Play(move, j, idle, &visited)) break;
  }
  _capture->Restore(here);
  if (!j.passed) return Search::kOutOfTime;
  for (const int p : visited)
    _settled[static_cast<size_t>(p)] = 1;
  return Search::kPassed;
}

int LevelProver::Repair(std::vector<int>& visited, std::unordered_set<uint64_t>& been) {
  GameState here;
  _capture->Save(here);
  int bestMove = -1;
  int best = -1;
  const auto better = [&](int guide) {
    return guide >= 0 && (best < 0 || _distance[static_cast<size_t>(guide)] <
                                          _distance[static_cast<size_t>(best)]);
  };
  for (int k = 0; k < 6 && best != kPasses; ++k) {
    _capture->Restore(here);
    int steps = 0;
    for (int mark = 0; mark < kMarks; ++mark) {
      Judgement j;
      bool halted = false;
      while (steps < kStepMarks[mark] && !halted) {
        kKeySets[k].Latch(_latch);
        _session.Step();
        ++steps;
        halted = Halted(j);
      }
      if (j.passed) {
        best = kPasses;
        bestMove = k * kMarks + mark;
        break;
      }
      if (halted) break;
      j = Judge();
      // A state this replay has stood in already would go round in a circle.
      if (been.count(j.likeness) != 0) continue;
      if (const int guide = Guide(j); better(guide)) {
        best = guide;
        bestMove = k * kMarks + mark;
      }
    }
  }
  _capture->Restore(here);
  if (bestMove < 0) return -1;
  Judgement j;
  int idle = 0;
  if (!Play(bestMove, j, idle, &visited)) return -1;
  if (j.passed) return kPasses;
  been.insert(j.likeness);
  return Guide(j);
}

bool LevelProver::Finish(int node) {
  RestoreNode(node);
  ++_result->replays;
  std::vector<int> visited{_nodes[static_cast<size_t>(node)].place};
  std::unordered_set<uint64_t> been{_nodes[static_cast<size_t>(node)].likeness};
  int m = node;
  // The search's way out is a guide only: where the replay stands is rarely a searched state
  // itself. Where it stands alike to one (and has not stood there before), it plays that
  // one's next move; else it tries every move and plays the one that comes nearest.
  const int limit = 2 * _distance[static_cast<size_t>(node)] + 60;
  bool passed = false;
  bool follow = true;
  for (int hop = 0; hop < limit && !passed && m >= 0; ++hop) {
    if (!follow) {
      m = Repair(visited, been);
      passed = m == kPasses;
      follow = true;
      continue;
    }
    Judgement j;
    int idle = 0;
    const Node& here = _nodes[static_cast<size_t>(m)];
    const int move = here.finish >= 0
                         ? here.finish
                         : _edges[static_cast<size_t>(_next[static_cast<size_t>(m)])].move;
    if (!Play(move, j, idle, &visited)) break;
    if (j.passed) {
      passed = true;
      break;
    }
    const auto found = _byLikeness.find(j.likeness);
    follow = been.insert(j.likeness).second && found != _byLikeness.end() &&
             _distance[static_cast<size_t>(found->second)] < kFarMoves;
    if (follow) m = found->second;
  }
  if (!passed) return false;
  for (const int p : visited)
    _settled[static_cast<size_t>(p)] = 1;
  return true;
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

  const size_t searchedPlaces = _places.size();
  std::vector<int> first(searchedPlaces, -1);
  for (size_t p = 0; p < searchedPlaces; ++p)
    first[p] = _placeNodes[p].empty() ? -1 : _placeNodes[p].front();
  const std::vector<int> nearest = _placeNearest;
  std::vector<size_t> open;
  for (size_t p = 0; p < searchedPlaces; ++p) {
    if (Since() >= budgetSeconds) break;
    Report(progress, "finish");
    if (_settled[p] != 0) continue;
    // From the state nearest to a pass, else from each other state of the place.
    bool passed = nearest[p] >= 0 && Finish(nearest[p]);
    for (const int node : _placeNodes[p]) {
      if (passed || Since() >= budgetSeconds) break;
      if (node != nearest[p] && _distance[static_cast<size_t>(node)] < kFarMoves)
        passed = Finish(node);
    }
    if (!passed) open.push_back(p);
  }

  // Places with no way out: a trap when the bound says so.
  std::map<std::tuple<uint64_t, int, int, std::vector<std::string>>, size_t> trapGroups;
  std::vector<size_t> unbounded;
  for (const size_t p : open) {
    if (_settled[p] != 0) continue;
    Report(progress, "traps");
    const int node = first[p];
    RestoreNode(node);
    const std::vector<LostTarget> lost = Lost(Bound());
    if (lost.empty()) {
      unbounded.push_back(p);
      continue;
    }
    _settled[p] = 2;
    const PlaceKey& key = _places[p];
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
    t.rings = RingCount(key.rings);
    t.lost = lost;
    t.witness = PathTo(node);
    result.traps.push_back(std::move(t));
  }
  // The others get a search of their own; a level with a trap is decided already.
  for (const size_t p : unbounded) {
    if (!result.traps.empty()) break;
    if (_settled[p] != 0) continue;
    if (Since() >= budgetSeconds) {
      result.left.push_back("not reached in the budget");
      break;
    }
    Report(progress, "traps");
    RestoreNode(first[p]);
    const Search guided =
        GuidedSearch(std::min(kSearchSeconds, std::max(0.5, budgetSeconds - Since())));
    if (guided == Search::kPassed) continue;
    if (guided == Search::kOutOfTime &&
        TargetedSearch(std::min(kSearchSeconds, std::max(0.5, budgetSeconds - Since()))))
      continue;
    const PlaceKey& key = _places[p];
    result.left.push_back("cell " + CellText({key.col, key.row}) + ", " +
                          FormText(key.form != 0 ? BallForm::LargeBall : BallForm::SmallBall) +
                          (key.up != 0 ? " under the gravity bonus" : "") + ", " +
                          std::to_string(RingCount(key.rings)) + " of " +
                          std::to_string(result.totalRings) +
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
