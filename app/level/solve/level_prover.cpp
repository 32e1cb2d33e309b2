/*
 * Keeps a growing graph of saved game states for one level and reasons about which of them are
 * alike, which can finish and what is out of reach. One live session does all the playing: its
 * ball is judged into a place and two coarse hashes, and a state worth keeping is stored as a node
 * with its bytes and indexed under those hashes. Ring sets are bit masks throughout, and
 * comparisons rest on the idea that holding more rings never leaves a state able to do less. The
 * methods that read the ball see whatever was last stepped or restored, so a node must be restored
 * before it is examined.
 */
#include "solve/level_prover.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "level/kolo_const.hpp"
#include "solve/ball_placement.hpp"
#include "solve/level_solver.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

// The result depends on the order of the calls, so equal states must feed their values in the same
// sequence. Negative values are fine: they wrap to large unsigned ones.
uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

/// Ring cells: the TOP or LEFT cell of the ring entity and its partner half.
std::vector<Cell> RingCells(const LevelData& level, const GameEntity& ring, bool& small) {
  const int col = ring.position()->x / K::TILE_SIZE;
  const int row = ring.position()->y / K::TILE_SIZE;
  // The mask clears bits 6 and 7, so tiles that differ only in those two bits compare as the same
  // kind.
  const int base = level.GetTile(col, row) & 0xFF3F;
  small = base == K::ID_HOOP_ACTIVE_VERT_TOP || base == K::ID_HOOP_ACTIVE_HORIZ_LEFT;
  const bool upright =
      base == K::ID_HOOP_ACTIVE_VERT_TOP || base == K::ID_LARGE_HOOP_ACTIVE_VERT_TOP;
  return {{col, row}, upright ? Cell{col, row + 1} : Cell{col + 1, row}};
}

}  // namespace

size_t LevelProver::PlaceHash::operator()(const PlaceKey& k) const {
  uint64_t h = 0;
  h = Mix(h, k.col);
  h = Mix(h, k.row);
  // Three one-bit values share a word: a large ball (1) under upward gravity (2) with a small
  // respawn form (0) gives 3.
  h = Mix(h, k.form | (k.up << 1) | (k.respawnForm << 2));
  h = Mix(h, static_cast<int64_t>(k.rings));
  h = Mix(h, k.respawnCol);
  h = Mix(h, k.respawnRow);
  return static_cast<size_t>(h);
}

// The session plays on `_level`, while `_original` serves for reading the map as it was given. The
// game must be started before its contexts are asked for entities. The ball, ring and revival
// pointers fetched here are the ones all later readings go through, and the start state is saved
// last, once everything is known to be usable.
LevelProver::LevelProver(const LevelData& level)
    : _original(level), _level(level), _session(_latch), _bound(level) {
  _session.StartGame(&_level, nullptr);
  GameContext& game = _session.contexts()->game();
  _capture = std::make_unique<StateCapture>(game, _level);
  _ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  if (_ball == nullptr) throw std::logic_error("the level set-up made no ball");
  game.GetGroup(GameMatcher::Ring()).GetEntities(_rings);
  // Ring k is bit k of a 64-bit mask, so 64 rings are the most that fit.
  if (_rings.size() > 64) throw std::logic_error("more than 64 rings");
  game.GetGroup(GameMatcher::RevivalPoint()).GetEntities(_revivals);
  for (const GameEntity* ring : _rings) {
    ReachBound::Target t;
    t.cells = RingCells(_original, *ring, t.smallOnly);
    _targets.push_back(std::move(t));
  }
  for (int j = 0; j < level.mTileMapHeight; ++j)
    for (int i = 0; i < level.mTileMapWidth; ++i)
      if ((level.GetTile(i, j) & 0xFF3F) == K::ID_EXIT_TILE) _exitCells.push_back({i, j});
  // Marks the three-by-three block around each exit cell, clipped to the map, so that NearExit
  // needs a single lookup. The index is column + row * width, as in that method.
  _nearExit.assign(level.tileMap.size(), 0);
  for (const Cell c : _exitCells)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (c.col + dx >= 0 && c.row + dy >= 0 && c.col + dx < level.mTileMapWidth &&
            c.row + dy < level.mTileMapHeight)
          _nearExit[static_cast<size_t>(c.col + dx + (c.row + dy) * level.mTileMapWidth)] = 1;
  // Three rings give 7. Setting the bits one by one also works for 64 rings, where a single shift
  // by 64 would be undefined.
  for (size_t k = 0; k < _rings.size(); ++k)
    _allRings |= uint64_t{1} << k;
  _solver = std::make_unique<LevelSolver>(level);
  _capture->Save(_initial);
}

LevelProver::~LevelProver() = default;

double LevelProver::Since() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

uint64_t LevelProver::ringMask() const {
  uint64_t mask = 0;
  // Follows the order of `_rings`, which stays fixed after construction: rings 0 and 2 held give
  // 5.
  for (size_t k = 0; k < _rings.size(); ++k)
    if (_rings[k]->ring()->collected) mask |= uint64_t{1} << k;
  return mask;
}

namespace {

/// A speed (tenths of a pixel a step) in a few bands: still (it moves no pixel), slow, most
/// of the plain limit, the plain limit, the speed bonus's.
int SpeedBand(int v) {
  const int a = std::abs(v);
  const int band = a < 10 ? 0 : a < 30 ? 1 : a < 45 ? 2 : a < 75 ? 3 : 4;
  // The sign keeps the two directions apart, except for a still ball: 72 gives 3, -72 gives -3,
  // and both 9 and -9 give 0.
  return v < 0 ? -band : band;
}

int FloorDiv(int a, int b) {
  // Rounds down for negative `a` too, given a positive `b`: -1 over 12 gives -1, where plain
  // division gives 0 and would merge the cells on either side of zero.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

/// Rising or falling against the ball's gravity, in bands; resting apart.
int RiseBand(int vy, bool up, bool grounded) {
  if (grounded) return 0;
  // Under upward gravity the sign flips, so a band means the same in both cases: vy -40 is a fast
  // rise (1) normally and a fast fall (5) under the bonus.
  const int rise = up ? vy : -vy;
  return rise >= 40 ? 1 : rise >= 10 ? 2 : rise > -10 ? 3 : rise > -40 ? 4 : 5;
}

}  // namespace

// Game over is tested before death, so a ball with both counts as passed or lost and not as dead.
// On true, only these flags of the judgement are filled in.
bool LevelProver::Halted(Judgement& j) const {
  const GameEntity& b = *_ball;
  if (b.hasGameOver()) {
    j.passed = b.gameOver()->passed;
    j.lost = !j.passed;
    return true;
  }
  j.dead = b.hasDeath();
  return j.dead;
}

LevelProver::PlaceKey LevelProver::Place() const {
  PlaceKey p{};
  const GameEntity& b = *_ball;
  const bool large = b.ball()->value == BallForm::LargeBall;
  // The cell is the one under the ball's centre, so half the size of the current form is added to
  // the top-left position.
  const int half = large ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  p.col = static_cast<int16_t>((b.position()->x + half) / K::TILE_SIZE);
  p.row = static_cast<int16_t>((b.position()->y + half) / K::TILE_SIZE);
  p.form = large ? 1 : 0;
  // Either the flag or a running timer counts as upward gravity; Bound uses the same test.
  p.up = (b.isGravityBonus() || b.hasGravityBonusTime()) ? 1 : 0;
  p.rings = ringMask();
  // Without revival data the respawn cell is -1, -1, which keeps such a place apart from one whose
  // respawn cell is 0, 0.
  p.respawnCol = -1;
  p.respawnRow = -1;
  p.respawnForm = 0;
  if (const RevivalDataComponent* r = b.revivalData()) {
    p.respawnCol = static_cast<int16_t>(r->respawnCellX);
    p.respawnRow = static_cast<int16_t>(r->respawnCellY);
    p.respawnForm = r->respawnBallForm == BallForm::LargeBall ? 1 : 0;
  }
  return p;
}

LevelProver::Judgement LevelProver::Judge() const {
  Judgement j;
  // A halted ball gets no place and no hashes, so callers have to look at the flags before using
  // either.
  if (Halted(j)) return j;
  const GameEntity& b = *_ball;
  j.place = Place();
  const PlaceKey& p = j.place;
  // Alike: the same place but for the rings, the same clocks (the time the bonuses have left, to
  // the length of the longest move, so that waiting always comes to another state; the phase of the
  // moving spikes near the ball) and the same motion in coarse bands (speed across, up or down,
  // resting, jump offset).
  PlaceKey bare = p;
  // The rings stay out of the hashes so that Known and Guide can find states with other ring sets
  // under the same key and compare the masks themselves.
  bare.rings = 0;
  uint64_t h = PlaceHash{}(bare);
  // The gravity bonus's time to the longest move, so that waiting under it always comes to
  // a new state (a ball held to the ceiling can only wait). The speed and jump bonuses',
  // which a ball need not wait out, coarsely at rest, and in the air (which under the jump
  // bonus takes a ball long) only whether they run.
  constexpr int kGravityGrain = 20;
  const int bonusGrain = b.isGrounded() ? 100 : K::BONUS_DURATION + 1;
  // The added 1 keeps a bonus about to end apart from none: no timer gives 0, 19 left gives 1, 20
  // left gives 2. In the air the grain exceeds BONUS_DURATION, so the other two timers give just 0
  // or 1 for times up to that length.
  h = Mix(h, b.hasGravityBonusTime() ? 1 + b.gravityBonusTime()->remain / kGravityGrain : 0);
  h = Mix(h, b.hasJumpBonusTime() ? 1 + b.jumpBonusTime()->remain / bonusGrain : 0);
  h = Mix(h, b.hasSpeedBonusTime() ? 1 + b.speedBonusTime()->remain / bonusGrain : 0);
  h = Mix(h, b.isGravityBonus() ? 1 : 0);
  // A moving spike is part of what the ball faces while it is within two cells of it:
  // where it stands from the ball, to the cell, and which way it goes.
  constexpr int kNearPx = 2 * K::TILE_SIZE;
  const int size = p.form != 0 ? K::ENLARGED_SIZE : K::NORMAL_SIZE;
  const int x = b.position()->x;
  const int y = b.position()->y;
  for (const MoveSpikeData& d : _level.MoveSpikes) {
    const int sx = d.mMOTopLeftX * K::TILE_SIZE + d.mMOOffsetX;
    const int sy = d.mMOTopLeftY * K::TILE_SIZE + d.mMOOffsetY;
    // Skips a spike when the gap on any one side is wider than two cells; it then adds nothing to
    // the hash.
    if (sx > x + size + kNearPx || sx + K::SPIKE_SIZE < x - kNearPx || sy > y + size + kNearPx ||
        sy + K::SPIKE_SIZE < y - kNearPx) {
      continue;
    }
    h = Mix(h, FloorDiv(sx - x, K::TILE_SIZE));
    h = Mix(h, FloorDiv(sy - y, K::TILE_SIZE));
    // The x direction takes the values 1 and 2, the y direction 4 and 8, so they cannot collide:
    // positive x with negative y gives 9.
    h = Mix(h, (d.mMODirectionX > 0   ? 1
                : d.mMODirectionX < 0 ? 2
                                      : 0) |
                   (d.mMODirectionY > 0   ? 4
                    : d.mMODirectionY < 0 ? 8
                                          : 0));
  }
  // Taken before the motion is mixed in, so `clocks` is the coarser key: many motions can share
  // one value of it.
  j.clocks = h;
  const int vx = b.hasVelocity() ? b.velocity()->x : 0;
  const int vy = b.hasVelocity() ? b.velocity()->y : 0;
  h = Mix(h, SpeedBand(vx));
  h = Mix(h, RiseBand(vy, p.up != 0, b.isGrounded()));
  // Offsets fall in bands of 30, whatever their sign, with everything from 90 up in band 3: 45
  // gives 1, 89 gives 2, 200 gives 3.
  h = Mix(h, std::min(3, std::abs(b.hasJumpOffset() ? b.jumpOffset()->value : 0) / 30));
  j.motion = h;
  return j;
}

int LevelProver::PlaceOf(const PlaceKey& key) {
  // The id is the size of `_places` before the insertion, so the three arrays below must grow
  // together for one id to index them all.
  const auto [it, added] = _placeIds.try_emplace(key, static_cast<int>(_places.size()));
  if (added) {
    _places.push_back(key);
    _settled.push_back(0);
    _placeNodes.emplace_back();
  }
  return it->second;
}

std::vector<HeldMove> LevelProver::PathTo(int node) const {
  // Nodes store an index into this table, so its order must agree with the `keys` values handed to
  // AddNode.
  static constexpr HeldMove kKeys[] = {{false, false, true, 0}, {false, true, false, 0},
                                       {true, false, true, 0},  {true, true, false, 0},
                                       {true, false, false, 0}, {false, false, false, 0}};
  std::vector<HeldMove> moves;
  // Walks from the node up to the root, which is node 0 and has no move of its own. As the list is
  // reversed at the end, the idle steps are pushed before the move they follow: a move right of 10
  // with 4 idle comes out as R 10, then . 4.
  for (int n = node; n > 0; n = _nodes[static_cast<size_t>(n)].parent) {
    const Node& d = _nodes[static_cast<size_t>(n)];
    if (d.idle > 0) moves.push_back(HeldMove{false, false, false, d.idle});
    HeldMove m = kKeys[d.keys];
    m.steps = d.steps;
    moves.push_back(m);
  }
  std::reverse(moves.begin(), moves.end());
  return moves;
}

void LevelProver::RestoreNode(int node) {
  const Node& n = _nodes[static_cast<size_t>(node)];
  // Saved states lie end to end in one buffer. A node keeps an offset and not a pointer, because
  // the buffer may move when it grows.
  _capture->Restore(_stateBytes.data() + n.stateAt, n.stateSize);
}

size_t LevelProver::PairHash::operator()(const Pair& p) const {
  return static_cast<size_t>(Mix(static_cast<uint64_t>(p.node), static_cast<int64_t>(p.rings)));
}

bool LevelProver::NearExit() const {
  const GameEntity& b = *_ball;
  const int half =
      b.ball()->value == BallForm::LargeBall ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  const int col = (b.position()->x + half) / K::TILE_SIZE;
  const int row = (b.position()->y + half) / K::TILE_SIZE;
  if (col < 0 || row < 0 || col >= _original.mTileMapWidth || row >= _original.mTileMapHeight)
    return false;
  // The grid was filled around each exit, so a ball whose centre is in a diagonal neighbour cell
  // counts as near too.
  return _nearExit[static_cast<size_t>(col + row * _original.mTileMapWidth)] != 0;
}

// Refines the motion hash with the exact ring set, the position in steps of 3 pixels and the speed
// in steps of 6. Positions 30 to 32 thus look alike, and so do speeds from -5 to 5, since division
// rounds toward zero.
uint64_t LevelProver::FineLikeness(const Judgement& j) const {
  const GameEntity& b = *_ball;
  uint64_t h = Mix(j.motion, static_cast<int64_t>(j.place.rings));
  h = Mix(h, b.position()->x / 3);
  h = Mix(h, b.position()->y / 3);
  h = Mix(h, b.hasVelocity() ? b.velocity()->x / 6 : 0);
  return Mix(h, b.hasVelocity() ? b.velocity()->y / 6 : 0);
}

// Finds a stored node that can stand for the judged state, or returns -1 when the state is new.
int LevelProver::Known(const Judgement& j) const {
  const uint64_t rings = j.place.rings;
  if (const auto found = _byMotion.find(j.motion); found != _byMotion.end())
    for (const int node : found->second)
      if ((_nodes[static_cast<size_t>(node)].rings & ~rings) == 0) return node;
  if (const auto clocks = _byClocks.find(j.clocks); clocks != _byClocks.end()) {
    int first = -1;
    size_t kept = 0;
    for (const int node : clocks->second) {
      if (_nodes[static_cast<size_t>(node)].rings != rings) continue;
      if (first < 0) first = node;
      ++kept;
    }
    // Once kStatesPerPlace nodes share the clocks and the exact rings, the first of them answers
    // for further ones, even with another motion. This caps how many nodes such a group collects.
    if (kept >= kStatesPerPlace) return first;
  }
  return -1;
}

// Stores the live game, so it must still be in the state that `j` was judged from. Keys, steps and
// idle are narrowed to a byte and have to lie within 0 to 255.
int LevelProver::AddNode(const Judgement& j, int parent, int keys, int steps, int idle) {
  const int index = static_cast<int>(_nodes.size());
  _capture->Save(_scratch);
  const int place = PlaceOf(j.place);
  _nodes.push_back(Node{parent, place, static_cast<uint8_t>(keys), static_cast<uint8_t>(steps),
                        static_cast<uint8_t>(idle), -1, j.motion, j.place.rings, _stateBytes.size(),
                        static_cast<uint32_t>(_scratch.bytes.size())});
  // Must follow the creation of the node, which took the old end of the buffer as the offset of
  // its state.
  _stateBytes.insert(_stateBytes.end(), _scratch.bytes.begin(), _scratch.bytes.end());
  _placeNodes[static_cast<size_t>(place)].push_back(index);
  _byMotion[j.motion].push_back(index);
  _byClocks[j.clocks].push_back(index);
  return index;
}

int LevelProver::PairOf(int node, uint64_t rings) const {
  const auto found = _pairIds.find(Pair{node, rings});
  return found == _pairIds.end() ? -1 : found->second;
}

// Picks the pair of least distance among nodes with the same motion that hold no ring the state
// lacks. Pairs with exactly the state's rings are tried first; the default Way comes back when
// nothing fits or no distances exist yet.
LevelProver::Way LevelProver::Guide(const Judgement& j) const {
  Way best;
  const auto found = _byMotion.find(j.motion);
  if (found == _byMotion.end() || _pairDistance.empty()) return best;
  const uint64_t rings = j.place.rings;
  const auto consider = [&](int pair) {
    if (pair >= 0 && _pairDistance[static_cast<size_t>(pair)] < best.distance)
      best = Way{pair, _pairDistance[static_cast<size_t>(pair)]};
  };
  for (const int node : found->second)
    if ((_nodes[static_cast<size_t>(node)].rings & ~rings) == 0) consider(PairOf(node, rings));
  if (best.pair >= 0) return best;
  // No pair with these very rings: one with fewer of them does no more than this state can.
  for (const int node : found->second) {
    if ((_nodes[static_cast<size_t>(node)].rings & ~rings) != 0) continue;
    // The pairs of node n occupy the range from start[n] up to, but not including, start[n + 1],
    // so the start table needs one entry beyond the last node looked up.
    for (uint32_t k = _nodePairStart[static_cast<size_t>(node)];
         k < _nodePairStart[static_cast<size_t>(node) + 1]; ++k) {
      const int pair = _nodePairs[k];
      if ((_pairs[static_cast<size_t>(pair)].rings & ~rings) == 0) consider(pair);
    }
  }
  return best;
}

// Marks the places as settled and keeps, for each place without its rings, only ring sets of which
// none contains another. Places already marked are passed over, so repeats are harmless.
void LevelProver::Settle(const std::vector<int>& places) {
  for (const int p : places) {
    if (_settled[static_cast<size_t>(p)] == 1) continue;
    _settled[static_cast<size_t>(p)] = 1;
    PlaceKey bare = _places[static_cast<size_t>(p)];
    const uint64_t rings = bare.rings;
    bare.rings = 0;
    std::vector<uint64_t>& sets = _finishing[bare];
    // Only the least ring sets matter: a larger one settles nothing a smaller does not.
    bool covered = false;
    for (const uint64_t set : sets)
      covered = covered || (set & ~rings) == 0;
    if (covered) continue;
    // Removes the sets that the new one makes superfluous: with 011 stored, settling 001 replaces
    // it, and settling 101 later adds nothing.
    sets.erase(
        std::remove_if(sets.begin(), sets.end(), [&](uint64_t set) { return (rings & ~set) == 0; }),
        sets.end());
    sets.push_back(rings);
  }
}

// A place finishes if it was settled itself or if the same place was settled with a subset of its
// rings: 001 settled also answers for 101.
bool LevelProver::Finishes(size_t place) const {
  if (_settled[place] == 1) return true;
  PlaceKey bare = _places[place];
  const uint64_t rings = bare.rings;
  bare.rings = 0;
  const auto found = _finishing.find(bare);
  if (found == _finishing.end()) return false;
  for (const uint64_t set : found->second)
    if ((set & ~rings) == 0) return true;
  return false;
}

ReachBound::Reach LevelProver::Bound() const {
  const GameEntity& b = *_ball;
  const bool large = b.ball()->value == BallForm::LargeBall;
  const int half = large ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  ReachBound::Start s;
  s.cell = {(b.position()->x + half) / K::TILE_SIZE, (b.position()->y + half) / K::TILE_SIZE};
  s.form = b.ball()->value;
  s.gravityUp = b.isGravityBonus() || b.hasGravityBonusTime();
  s.jumpBonus = b.hasJumpBonusTime();
  s.climbCells = ReachBound::ClimbFrom(s.form, s.gravityUp, b.isGrounded(),
                                       b.hasVelocity() ? b.velocity()->y : 0,
                                       b.hasJumpOffset() ? b.jumpOffset()->value : 0);
  if (const RevivalDataComponent* r = b.revivalData()) {
    s.respawn = Cell{r->respawnCellX, r->respawnCellY};
    s.respawnForm = r->respawnBallForm;
  } else {
    s.respawn = Cell{_original.mStartCol, _original.mStartRow};
    // A start size of 16 means the large ball; any other value gives the small one.
    s.respawnForm = _original.mStartBallSize == 16 ? BallForm::LargeBall : BallForm::SmallBall;
  }
  for (const GameEntity* gem : _revivals)
    if (!gem->revivalPoint()->collected)
      s.freshRevivals.push_back(
          {gem->position()->x / K::TILE_SIZE, gem->position()->y / K::TILE_SIZE});
  std::vector<ReachBound::Target> targets;
  std::vector<size_t> which;
  // Only rings still to be collected are walked to; `which` remembers the ring number behind each
  // target.
  for (size_t k = 0; k < _rings.size(); ++k) {
    if (_rings[k]->ring()->collected) continue;
    targets.push_back(_targets[k]);
    which.push_back(k);
  }
  ReachBound::Reach walked = _bound.Walk(s, targets);
  // Back in the order of all rings, held rings reached.
  ReachBound::Reach reach;
  reach.exit = walked.exit;
  // Held rings start as reached and the walk fills in the rest. With rings 0 and 2 open, `which`
  // is {0, 2}, so the second walked result lands at ring 2 and ring 1 stays true.
  reach.targets.assign(_rings.size(), true);
  for (size_t t = 0; t < which.size(); ++t)
    reach.targets[which[t]] = walked.targets[t];
  return reach;
}

std::string LostText(const LostTarget& target) {
  return (target.exit ? "the exit " : "ring ") + CellText(target.cell);
}

std::vector<LostTarget> LevelProver::Lost(const ReachBound::Reach& reach) const {
  std::vector<LostTarget> lost;
  // Expects one entry per ring in the order of `_rings`, as Bound returns it.
  for (size_t k = 0; k < _rings.size(); ++k)
    if (!reach.targets[k]) lost.push_back({_targets[k].cells[0], false});
  // A lost exit is named by its first cell only, and a level without exit tiles reports none.
  if (!reach.exit && !_exitCells.empty()) lost.push_back({_exitCells[0], true});
  return lost;
}

std::string LevelProver::DescribeBall() const {
  const Judgement j = Judge();
  int rings = 0;
  // Each round clears the lowest set bit, so the loop runs once per ring: 101, 100, 0 counts two.
  for (uint64_t m = j.place.rings; m != 0; m &= m - 1)
    ++rings;
  return "cell " + CellText({j.place.col, j.place.row}) + ", " +
         FormText(j.place.form != 0 ? BallForm::LargeBall : BallForm::SmallBall) + ", " +
         std::to_string(rings) + (rings == 1 ? " ring" : " rings");
}

void LevelProver::Report(const std::function<void(const ProveProgress&)>& progress,
                         const char* stage) {
  if (!progress || Since() < _nextReport) return;
  _progress.stage = stage;
  _progress.seconds = Since();
  _progress.states = static_cast<long long>(_nodes.size());
  _progress.classes = static_cast<int>(_places.size());
  // Any non-zero mark is counted here, whereas Finishes accepts only the value 1.
  _progress.settled = static_cast<int>(
      std::count_if(_settled.begin(), _settled.end(), [](uint8_t s) { return s != 0; }));
  progress(_progress);
  // Set after the callback returns, so a slow callback still leaves a full second before the next
  // report.
  _nextReport = Since() + 1.0;
}

}  // namespace kolo::level
