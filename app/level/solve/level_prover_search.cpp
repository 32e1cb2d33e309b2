// The search from the start and the verdict of LevelProver.

#include <algorithm>
#include <map>
#include <tuple>

#include "solve/ball_placement.hpp"
#include "solve/level_prover.hpp"
#include "solve/level_prover_moves.hpp"

namespace kolo::level {
namespace {

using namespace prover;

// States remembered at most (their saved games, some 300 to 600 bytes each, and their
// moves): a bound on memory.
constexpr size_t kMaxNodes = 2'000'000;
// Each search of a place's own gets at most this long.
constexpr double kSearchSeconds = 3.0;
// The share of the budget the search from the start may take.
constexpr double kExploreShare = 0.4;

// Each pass clears the lowest set bit, so the loop runs once per ring held: 0b1011 goes to 0b1010,
// 0b1000, 0 and gives 3.
int RingCount(uint64_t rings) {
  int n = 0;
  for (; rings != 0; rings &= rings - 1)
    ++n;
  return n;
}

}  // namespace

// Undoes MoveIndex: move 7 is key set 7 / 3 = 2 at mark 7 % 3 = 1, held for 10 steps. A pass also
// returns true, so callers must look at `j.passed` as well.
bool LevelProver::Play(int move, Judgement& j, std::vector<int>* visited) {
  const HeldMove& keys = kKeySets[move / kMarks];
  const int steps = kStepMarks[move % kMarks];
  j = Judgement{};
  for (int s = 0; s < steps; ++s) {
    keys.Latch(_latch);
    _session.Step();
    if (Halted(j)) break;
    // A step that halts the move records no place. A place is added when it differs from the last
    // one, so one left and entered again is listed twice.
    if (visited != nullptr) {
      const int place = PlaceOf(Place());
      if (visited->empty() || visited->back() != place) visited->push_back(place);
    }
  }
  if (j.passed || j.lost) return !j.lost;
  for (int idle = 0; j.dead && idle < kMaxIdle; ++idle) {
    _session.Step();
    // A fresh judgement for each step keeps the `dead` of the step before from holding the loop
    // open after the ball has come back.
    j = Judgement{};
    Halted(j);
  }
  if (j.dead || j.lost) return false;
  // Halted fills in just what ends a move; the place, clocks and motion that Guide and
  // FineLikeness need come from the whole judgement.
  j = Judge();
  return true;
}

// `steps` carries over between calls, so marks 0, 1 and 2 in turn play 4, then 6, then 10 more
// steps of one run. The caller starts it at 0 from a restored state and must stop at any result
// but kMark.
LevelProver::Reached LevelProver::PlayTo(int keySet, int mark, int& steps, Judgement& j,
                                         bool& nearExit, int& idle) {
  j = Judgement{};
  idle = 0;
  bool halted = false;
  while (steps < kStepMarks[mark] && !halted) {
    kKeySets[keySet].Latch(_latch);
    _session.Step();
    ++steps;
    halted = Halted(j);
    // Once true it stays true through the later marks of the run, since a longer move also goes
    // through the steps of the shorter ones.
    nearExit = nearExit || (!halted && NearExit());
  }
  if (j.passed) return Reached::kPassed;
  if (j.lost) return Reached::kLost;
  // The loop is entered with `idle` at 0 and the ball dead, so a revival always leaves `idle` at 1
  // or more; that is what tells it from a plain mark below.
  for (; j.dead && idle < kMaxIdle; ++idle) {
    _session.Step();
    j = Judgement{};
    Halted(j);
  }
  if (j.dead || j.lost) return Reached::kLost;
  const bool revived = idle > 0;
  j = Judge();
  return revived ? Reached::kRevived : Reached::kMark;
}

void LevelProver::Explore(double deadline,
                          const std::function<void(const ProveProgress&)>& progress) {
  _capture->Restore(_initial);
  AddNode(Judge(), -1, 0, 0, 0);
  // Breadth first: the states are numbered in the order they are reached, so the next to
  // expand is simply the next number.
  for (size_t next = 0; next < _nodes.size(); ++next) {
    // Checked before the node gets its `_edgeStart` entry, so the size of `_edgeStart` stays the
    // number of expanded nodes, which BuildGuide relies on. One expansion adds at most 6 * 3 = 18
    // states, so the count can pass the limit by a few.
    if (Since() >= deadline || _nodes.size() >= kMaxNodes) return;
    Report(progress, "search");
    const int node = static_cast<int>(next);
    // Copied, and the node is reached by index below, because AddNode grows `_nodes` and may move
    // its elements.
    const uint64_t rings = _nodes[next].rings;
    _edgeStart.push_back(static_cast<uint32_t>(_edges.size()));
    const uint32_t first = _edgeStart.back();
    for (int k = 0; k < kKeySetCount; ++k) {
      RestoreNode(node);
      int steps = 0;
      bool nearExit = false;
      for (int mark = 0; mark < kMarks; ++mark) {
        Judgement j;
        int idle = 0;
        const Reached reached = PlayTo(k, mark, steps, j, nearExit, idle);
        if (reached == Reached::kPassed) {
          // The first passing move is kept. A pass gets no edge: BuildGuide reads `finish` and
          // puts the node's pairs at distance 0.
          if (_nodes[next].finish < 0)
            _nodes[next].finish = static_cast<int8_t>(MoveIndex(k, mark));
          break;
        }
        if (reached == Reached::kLost) break;
        // Counted against the node's own rings: from 0b0011 to 0b0111 the gain is 0b0100.
        // BuildGuide adds the gain to whatever rings a pair holds.
        const uint64_t gained = j.place.rings & ~rings;
        int to = Known(j);
        if (to < 0) {
          to = AddNode(j, node, k, steps, idle);
        } else if (_nodes[static_cast<size_t>(to)].rings != j.place.rings) {
          PlaceOf(j.place);  // reached, though as a state with fewer rings
        }
        // A move back to its own node with nothing gained cannot shorten a way to a pass. Of moves
        // with the same target and gain the first is kept, which within a key set is the shortest.
        bool known = to == node && gained == 0;
        for (uint32_t e = first; e < _edges.size() && !known; ++e)
          known = _edges[e].to == to && _edges[e].gained == gained;
        if (!known)
          _edges.push_back(Edge{to, static_cast<uint8_t>(MoveIndex(k, mark)), nearExit, gained});
        if (idle > 0) break;  // the rest of the run starts from the revival
      }
    }
  }
  // Reached only when every node has been expanded; without it Prove cannot answer Proven.
  _exhausted = true;
}

ProveResult LevelProver::Prove(double budgetSeconds,
                               const std::function<void(const ProveProgress&)>& progress) {
  _start = std::chrono::steady_clock::now();
  _nextReport = 1.0;
  ProveResult result;
  // Finish and TargetedSearch count their replays and searches through this pointer, so it must be
  // set before either runs.
  _result = &result;
  result.totalRings = _original.mTotalNumRings;
  _capture->Restore(_initial);
  result.neverReached = Lost(Bound());
  if (!result.neverReached.empty()) {
    result.verdict = ProveResult::Verdict::Trapped;
    result.last.seconds = Since();
    return result;
  }

  // The deadline is on the clock of Since(): with a budget of 100 seconds the search stops at 40
  // and leaves the rest to the plays and the traps.
  Explore(budgetSeconds * kExploreShare, progress);
  Report(progress, "guide");
  BuildGuide();
  // Taken before the plays, whose calls to PlaceOf can add places the search did not list; those
  // are neither played out nor counted below.
  const size_t searchedPlaces = _places.size();

  // Every place of a searched state is played out from one of its states, nearest first;
  // a place reached only as a state with fewer rings goes as that state's place.
  std::vector<size_t> open;
  for (size_t p = 0; p < searchedPlaces; ++p) {
    if (_placeNodes[p].empty() || Finishes(p)) continue;
    if (Since() >= budgetSeconds) {
      open.push_back(p);
      continue;
    }
    Report(progress, "finish");
    // Sorted by distance, then by node number: (5, 12), (3, 40), (3, 9) are tried as nodes 9, 40,
    // 12. States without a guided way are left out.
    std::vector<std::pair<int, int>> byDistance;
    for (const int node : _placeNodes[p]) {
      const int pair = PairOf(node, _nodes[static_cast<size_t>(node)].rings);
      const int d = pair < 0 ? kFarMoves : _pairDistance[static_cast<size_t>(pair)];
      if (d < kFarMoves) byDistance.emplace_back(d, node);
    }
    std::sort(byDistance.begin(), byDistance.end());
    bool passed = false;
    for (const auto& [d, node] : byDistance) {
      if (passed || Since() >= budgetSeconds) break;
      passed = Finish(node);
    }
    if (!passed) open.push_back(p);
  }

  // Places with no way out: a trap when the bound says so.
  std::map<std::tuple<uint64_t, int, int, std::vector<std::string>>, size_t> trapGroups;
  bool budgetEnded = false;
  std::vector<size_t> unbounded;
  for (const size_t p : open) {
    // A play from a later place may have gone through this one and settled it since it was put in
    // `open`.
    if (Finishes(p)) continue;
    if (Since() >= budgetSeconds) {
      budgetEnded = true;
      break;
    }
    Report(progress, "traps");
    const int node = _placeNodes[p].front();
    RestoreNode(node);
    const std::vector<LostTarget> lost = Lost(Bound());
    // A walk that reaches everything does not prove a way out, so the place is neither finished
    // nor a trap yet.
    if (lost.empty()) {
      unbounded.push_back(p);
      continue;
    }
    // Set before the grouping below, so a trap that gets no finding of its own still counts as
    // settled.
    _settled[p] = 2;
    const PlaceKey& key = _places[p];
    std::vector<std::string> names;
    for (const LostTarget& t : lost)
      names.push_back(LostText(t));
    // Traps that differ just in cell or revival point share one finding, with the witness of the
    // first.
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
    if (Finishes(p)) continue;
    if (Since() >= budgetSeconds) {
      budgetEnded = true;
      break;
    }
    Report(progress, "traps");
    RestoreNode(_placeNodes[p].front());
    const Search guided = GuidedSearch(std::min(kSearchSeconds, budgetSeconds - Since()));
    if (guided == Search::kPassed) continue;
    // GuidedSearch leaves the game as it was, so the second search starts from the same state. It
    // is tried when the first ran short, not when it ran out of states.
    if (guided == Search::kOutOfTime && Since() < budgetSeconds &&
        TargetedSearch(std::min(kSearchSeconds, budgetSeconds - Since())))
      continue;
    const PlaceKey& key = _places[p];
    result.left.push_back("cell " + CellText({key.col, key.row}) + ", " +
                          FormText(key.form != 0 ? BallForm::LargeBall : BallForm::SmallBall) +
                          (key.up != 0 ? " under the gravity bonus" : "") + ", " +
                          std::to_string(RingCount(key.rings)) + " of " +
                          std::to_string(result.totalRings) +
                          " rings: no pass found, and the bound does not rule one out");
  }
  int settled = 0;
  for (size_t p = 0; p < searchedPlaces; ++p)
    settled += _settled[p] == 2 || Finishes(p) ? 1 : 0;
  const size_t unjudged = searchedPlaces - static_cast<size_t>(settled);
  // An empty `left` without traps means Proven below, so unsettled places must leave a line here
  // when nothing else accounts for them.
  if (unjudged > 0 && (budgetEnded || (result.left.empty() && result.traps.empty())))
    result.left.push_back(std::to_string(unjudged) + (unjudged == 1 ? " place" : " places") +
                          " not yet judged (a way to the exit, or a trap) when the budget ran out");
  if (!_exhausted)
    result.left.insert(result.left.begin(), "the search from the start stopped at " +
                                                std::to_string(_nodes.size()) +
                                                " states, before it ran out of new ones");

  _progress.seconds = Since();
  _progress.states = static_cast<long long>(_nodes.size());
  _progress.classes = static_cast<int>(searchedPlaces);
  _progress.settled = settled;
  result.last = _progress;
  // One trap decides the level even if the search stopped early; Proven needs `left` empty, and so
  // an exhausted search too.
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
