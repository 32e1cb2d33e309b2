// LevelProver's plays out of a place: every one an exact run of the game's rules from a
// saved state, steered by the guide; a play that passes settles each place it went through.

#include <algorithm>
#include <queue>
#include <unordered_set>

#include "solve/level_prover.hpp"
#include "solve/level_prover_moves.hpp"
#include "solve/level_solver.hpp"

namespace kolo::level {
namespace {

using namespace prover;

// A play gives up after this many moves more than the guide's way.
constexpr int kSpareMoves = 60;

}  // namespace

LevelProver::Way LevelProver::Repair(std::vector<int>& visited,
                                     std::unordered_set<uint64_t>& been) {
  GameState here;
  _capture->Save(here);
  int bestMove = -1;
  Way best;
  bool passes = false;
  for (int k = 0; k < kKeySetCount && !passes; ++k) {
    _capture->Restore(here);
    int steps = 0;
    bool nearExit = false;
    for (int mark = 0; mark < kMarks; ++mark) {
      Judgement j;
      int idle = 0;
      const Reached reached = PlayTo(k, mark, steps, j, nearExit, idle);
      if (reached == Reached::kPassed) {
        passes = true;
        bestMove = MoveIndex(k, mark);
        break;
      }
      if (reached == Reached::kLost) break;
      // A state this play has stood in already would go round in a circle.
      if (been.count(FineLikeness(j)) != 0) continue;
      if (const Way way = Guide(j); way.distance < best.distance) {
        best = way;
        bestMove = MoveIndex(k, mark);
      }
      if (reached == Reached::kRevived) break;
    }
  }
  _capture->Restore(here);
  if (bestMove < 0) return Way{};
  Judgement j;
  if (!Play(bestMove, j, &visited)) return Way{};
  if (j.passed) return Way{kPasses, 0};
  been.insert(FineLikeness(j));
  return Guide(j);
}

bool LevelProver::Finish(int node) {
  RestoreNode(node);
  ++_result->replays;
  int pair = PairOf(node, _nodes[static_cast<size_t>(node)].rings);
  if (pair < 0 || _pairDistance[static_cast<size_t>(pair)] >= kFarMoves) return false;
  std::vector<int> visited{_nodes[static_cast<size_t>(node)].place};
  std::unordered_set<uint64_t> been{FineLikeness(Judge())};
  // Where the play stands is rarely a searched state itself: it goes on as the pair alike to
  // it that is nearest to a pass; where there is none, or it would stand where it stood
  // before, it tries every move and plays the one that comes nearest.
  const int limit = _pairDistance[static_cast<size_t>(pair)] + kSpareMoves;
  bool passed = false;
  for (int hop = 0; hop < limit && !passed; ++hop) {
    Judgement j;
    if (!Play(_pairMove[static_cast<size_t>(pair)], j, &visited)) break;
    if (j.passed) {
      passed = true;
      break;
    }
    Way way = Guide(j);
    if (!been.insert(FineLikeness(j)).second || way.pair < 0) way = Repair(visited, been);
    passed = way.pair == kPasses;
    if (way.pair < 0 && !passed) break;
    pair = way.pair;
  }
  if (!passed) return false;
  Settle(visited);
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
  // Finer than the likeness: a search from one state can afford it, and it misses fewer of
  // the narrow ways.
  std::unordered_set<uint64_t> seen{FineLikeness(Judge())};
  // No guide: after every state that has one.
  constexpr int kUnguided = 1 << 20;
  int passedFrom = -1;
  int passedMove = -1;
  while (!open.empty() && passedFrom < 0 && Since() < until) {
    const int from = open.top().index;
    open.pop();
    for (int k = 0; k < kKeySetCount && passedFrom < 0; ++k) {
      _capture->Restore(states[static_cast<size_t>(from)]);
      int played = 0;
      bool nearExit = false;
      for (int mark = 0; mark < kMarks; ++mark) {
        Judgement j;
        int idle = 0;
        const Reached reached = PlayTo(k, mark, played, j, nearExit, idle);
        if (reached == Reached::kPassed) {
          passedFrom = from;
          passedMove = MoveIndex(k, mark);
          break;
        }
        if (reached == Reached::kLost) break;
        if (!seen.insert(FineLikeness(j)).second) {
          if (reached == Reached::kRevived) break;
          continue;
        }
        const Way way = Guide(j);
        states.emplace_back();
        _capture->Save(states.back());
        steps.push_back({from, MoveIndex(k, mark)});
        open.push({way.pair >= 0 ? way.distance : kUnguided, static_cast<int>(states.size()) - 1});
        if (reached == Reached::kRevived) break;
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
  for (const int move : moves)
    if (!Play(move, j, &visited)) break;
  _capture->Restore(here);
  if (!j.passed) return Search::kOutOfTime;
  Settle(visited);
  return Search::kPassed;
}

bool LevelProver::TargetedSearch(double seconds) {
  GameState here;
  _capture->Save(here);
  _solver->StartFrom(here);
  ++_result->searches;
  const SolveResult found = _solver->Solve(seconds, nullptr);
  _capture->Restore(here);
  if (!found.solved) return false;
  // The pass is confirmed; playing it here once more settles every place it goes through,
  // and only if it passes here too (the same rules from the same state: it must).
  std::vector<int> visited{PlaceOf(Place())};
  bool halted = false;
  bool passed = false;
  for (const HeldMove& m : found.moves) {
    for (int k = 0; k < m.steps && !halted; ++k) {
      m.Latch(_latch);
      _session.Step();
      Judgement j;
      if (Halted(j)) {
        halted = true;
        passed = j.passed;
        break;
      }
      const int place = PlaceOf(Place());
      if (visited.back() != place) visited.push_back(place);
    }
    if (halted) break;
  }
  if (!passed) {
    _capture->Restore(here);
    return false;
  }
  Settle(visited);
  _capture->Restore(here);
  return true;
}

}  // namespace kolo::level
