// LevelProver's guide: the searched moves taken over every set of rings a ball can hold.
//
// The search keeps one state for all the states alike to it that hold no ring it lacks, so
// its moves lose count of the rings a ball gathers on its way. The guide gets it back: a
// pair is a searched state and the rings a ball going as it holds; a searched move from the
// state takes every pair of it on to the pair of the move's state with the rings gathered
// on the move added. Backwards from the pairs that pass, each learns its moves to a pass.
// No game is played: the guide only says which move to try; the plays that settle places
// are the game's own.

#include <deque>

#include "solve/level_prover.hpp"

namespace kolo::level {
namespace {

// Pairs made at most (some 40 bytes each with their moves): past it the guide stops
// growing and guides less.
constexpr size_t kMaxPairs = 3'000'000;

}  // namespace

void LevelProver::BuildGuide() {
  _pairs.clear();
  _pairIds.clear();
  const auto pairOf = [&](int node, uint64_t rings) {
    const auto [it, added] =
        _pairIds.try_emplace(Pair{node, rings}, static_cast<int>(_pairs.size()));
    if (added) {
      if (_pairs.size() >= kMaxPairs) {
        _pairIds.erase(it);
        return -1;
      }
      _pairs.push_back(Pair{node, rings});
    }
    return it->second;
  };
  struct Arc {
    int from;
    int to;
    int8_t move;
  };
  std::vector<Arc> arcs;
  std::vector<int8_t> passMove;
  pairOf(0, _nodes[0].rings);
  const size_t expanded = _edgeStart.size();
  for (size_t x = 0; x < _pairs.size(); ++x) {
    const Pair here = _pairs[x];
    const Node& node = _nodes[static_cast<size_t>(here.node)];
    passMove.push_back(node.finish);
    if (static_cast<size_t>(here.node) >= expanded) continue;
    const uint32_t end = static_cast<size_t>(here.node) + 1 < expanded
                             ? _edgeStart[static_cast<size_t>(here.node) + 1]
                             : static_cast<uint32_t>(_edges.size());
    for (uint32_t e = _edgeStart[static_cast<size_t>(here.node)]; e < end; ++e) {
      const Edge& edge = _edges[e];
      const uint64_t rings = here.rings | edge.gained;
      // With every ring the exit is open: a move that came near it may well pass.
      if (passMove[x] < 0 && edge.nearExit && rings == _allRings)
        passMove[x] = static_cast<int8_t>(edge.move);
      const int to = pairOf(edge.to, rings);
      if (to >= 0) arcs.push_back(Arc{static_cast<int>(x), to, static_cast<int8_t>(edge.move)});
    }
  }

  // Backwards from the passing pairs, breadth first.
  const size_t n = _pairs.size();
  std::vector<uint32_t> inStart(n + 1, 0);
  for (const Arc& a : arcs)
    ++inStart[static_cast<size_t>(a.to) + 1];
  for (size_t k = 0; k < n; ++k)
    inStart[k + 1] += inStart[k];
  std::vector<uint32_t> fill(inStart.begin(), inStart.end() - 1);
  std::vector<uint32_t> inArcs(arcs.size());
  for (uint32_t a = 0; a < arcs.size(); ++a)
    inArcs[fill[static_cast<size_t>(arcs[a].to)]++] = a;
  _pairDistance.assign(n, kFarMoves);
  _pairMove.assign(n, -1);
  std::deque<int> queue;
  for (size_t x = 0; x < n; ++x) {
    if (passMove[x] < 0) continue;
    _pairDistance[x] = 0;
    _pairMove[x] = passMove[x];
    queue.push_back(static_cast<int>(x));
  }
  while (!queue.empty()) {
    const size_t v = static_cast<size_t>(queue.front());
    queue.pop_front();
    for (uint32_t i = inStart[v]; i < inStart[v + 1]; ++i) {
      const Arc& a = arcs[inArcs[i]];
      const size_t u = static_cast<size_t>(a.from);
      if (_pairDistance[u] != kFarMoves) continue;
      _pairDistance[u] = _pairDistance[v] + 1;
      _pairMove[u] = a.move;
      queue.push_back(a.from);
    }
  }

  // The pairs of each searched state, for a state whose very rings have none.
  _nodePairStart.assign(_nodes.size() + 1, 0);
  for (const Pair& p : _pairs)
    ++_nodePairStart[static_cast<size_t>(p.node) + 1];
  for (size_t k = 0; k < _nodes.size(); ++k)
    _nodePairStart[k + 1] += _nodePairStart[k];
  std::vector<uint32_t> at(_nodePairStart.begin(), _nodePairStart.end() - 1);
  _nodePairs.assign(_pairs.size(), 0);
  for (size_t x = 0; x < n; ++x)
    _nodePairs[at[static_cast<size_t>(_pairs[x].node)]++] = static_cast<int>(x);
}

}  // namespace kolo::level
