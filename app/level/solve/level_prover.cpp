#include "solve/level_prover.hpp"

#include <algorithm>
#include <stdexcept>

#include "level/kolo_const.hpp"
#include "solve/ball_placement.hpp"
#include "solve/level_solver.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

/// Ring cells: the TOP or LEFT cell of the ring entity and its partner half.
std::vector<Cell> RingCells(const LevelData& level, const GameEntity& ring, bool& small) {
  const int col = ring.position()->x / K::TILE_SIZE;
  const int row = ring.position()->y / K::TILE_SIZE;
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
  h = Mix(h, k.form | (k.up << 1) | (k.respawnForm << 2));
  h = Mix(h, static_cast<int64_t>(k.rings));
  h = Mix(h, k.respawnCol);
  h = Mix(h, k.respawnRow);
  return static_cast<size_t>(h);
}

LevelProver::LevelProver(const LevelData& level)
    : _original(level), _level(level), _session(_latch), _bound(level) {
  _session.StartGame(&_level, nullptr);
  GameContext& game = _session.contexts()->game();
  _capture = std::make_unique<StateCapture>(game, _level);
  _ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  if (_ball == nullptr) throw std::logic_error("the level set-up made no ball");
  game.GetGroup(GameMatcher::Ring()).GetEntities(_rings);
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
  _solver = std::make_unique<LevelSolver>(level);
  _capture->Save(_initial);
}

LevelProver::~LevelProver() = default;

double LevelProver::Since() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

uint64_t LevelProver::ringMask() const {
  uint64_t mask = 0;
  for (size_t k = 0; k < _rings.size(); ++k)
    if (_rings[k]->ring()->collected) mask |= uint64_t{1} << k;
  return mask;
}

LevelProver::Judgement LevelProver::Judge() const {
  Judgement j;
  const GameEntity& b = *_ball;
  if (b.hasGameOver()) {
    j.passed = b.gameOver()->passed;
    j.lost = !j.passed;
    return j;
  }
  j.dead = b.hasDeath();
  if (j.dead) return j;
  const bool large = b.ball()->value == BallForm::LargeBall;
  const int half = large ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  PlaceKey& p = j.place;
  p.col = static_cast<int16_t>((b.position()->x + half) / K::TILE_SIZE);
  p.row = static_cast<int16_t>((b.position()->y + half) / K::TILE_SIZE);
  p.form = large ? 1 : 0;
  p.up = (b.isGravityBonus() || b.hasGravityBonusTime()) ? 1 : 0;
  p.rings = ringMask();
  p.respawnCol = -1;
  p.respawnRow = -1;
  p.respawnForm = 0;
  if (const RevivalDataComponent* r = b.revivalData()) {
    p.respawnCol = static_cast<int16_t>(r->respawnCellX);
    p.respawnRow = static_cast<int16_t>(r->respawnCellY);
    p.respawnForm = r->respawnBallForm == BallForm::LargeBall ? 1 : 0;
  }
  // Alike: within a few pixels and a little speed, same bonuses, rings and revival point.
  constexpr int kGrainPx = 6;
  constexpr int kGrainSpeed = 12;
  uint64_t h = PlaceHash{}(p);
  h = Mix(h, b.position()->x / kGrainPx);
  h = Mix(h, b.position()->y / kGrainPx);
  h = Mix(h, b.hasVelocity() ? b.velocity()->x / kGrainSpeed : 0);
  h = Mix(h, b.hasVelocity() ? b.velocity()->y / kGrainSpeed : 0);
  h = Mix(h, b.hasJumpOffset() ? b.jumpOffset()->value / kGrainSpeed : 0);
  // A bonus's time left decides where the ball is when it ends: part of the likeness.
  constexpr int kBonusGrain = 25;
  h = Mix(h, b.hasGravityBonusTime() ? 1 + b.gravityBonusTime()->remain / kBonusGrain : 0);
  h = Mix(h, b.hasJumpBonusTime() ? 1 + b.jumpBonusTime()->remain / kBonusGrain : 0);
  h = Mix(h, b.hasSpeedBonusTime() ? 1 + b.speedBonusTime()->remain / kBonusGrain : 0);
  h = Mix(h, (b.isGravityBonus() ? 8 : 0) | (b.isGrounded() ? 16 : 0));
  constexpr int kNearPx = 6 * K::TILE_SIZE;
  const int x = b.position()->x;
  const int y = b.position()->y;
  for (const MoveSpikeData& d : _level.MoveSpikes) {
    if (x < d.mMOTopLeftX * K::TILE_SIZE - kNearPx || x > d.mMOBotRightX * K::TILE_SIZE + kNearPx ||
        y < d.mMOTopLeftY * K::TILE_SIZE - kNearPx || y > d.mMOBotRightY * K::TILE_SIZE + kNearPx) {
      continue;
    }
    h = Mix(h, d.mMOOffsetX / 6);
    h = Mix(h, d.mMOOffsetY / 6);
    h = Mix(h, (d.mMODirectionX > 0 ? 1 : 0) | (d.mMODirectionY > 0 ? 2 : 0));
  }
  j.key = h;
  return j;
}

int LevelProver::PlaceOf(const PlaceKey& key) {
  const auto [it, added] = _placeIds.try_emplace(key, static_cast<int>(_places.size()));
  if (added) {
    _places.push_back(key);
    _settled.push_back(0);
  }
  return it->second;
}

std::vector<HeldMove> LevelProver::PathTo(int node) const {
  static constexpr HeldMove kKeys[] = {{false, false, true, 0}, {false, true, false, 0},
                                       {true, false, true, 0},  {true, true, false, 0},
                                       {true, false, false, 0}, {false, false, false, 0}};
  std::vector<HeldMove> moves;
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

void LevelProver::Reconstruct(int node) {
  _capture->Restore(_initial);
  for (const HeldMove& m : PathTo(node)) {
    for (int k = 0; k < m.steps; ++k) {
      m.Latch(_latch);
      _session.Step();
    }
  }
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
    s.respawnForm = _original.mStartBallSize == 16 ? BallForm::LargeBall : BallForm::SmallBall;
  }
  for (const GameEntity* gem : _revivals)
    if (!gem->revivalPoint()->collected)
      s.freshRevivals.push_back(
          {gem->position()->x / K::TILE_SIZE, gem->position()->y / K::TILE_SIZE});
  std::vector<ReachBound::Target> targets;
  std::vector<size_t> which;
  for (size_t k = 0; k < _rings.size(); ++k) {
    if (_rings[k]->ring()->collected) continue;
    targets.push_back(_targets[k]);
    which.push_back(k);
  }
  ReachBound::Reach walked = _bound.Walk(s, targets);
  // Back in the order of all rings, held rings reached.
  ReachBound::Reach reach;
  reach.exit = walked.exit;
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
  for (size_t k = 0; k < _rings.size(); ++k)
    if (!reach.targets[k]) lost.push_back({_targets[k].cells[0], false});
  if (!reach.exit && !_exitCells.empty()) lost.push_back({_exitCells[0], true});
  return lost;
}

std::string LevelProver::DescribeBall() const {
  const Judgement j = Judge();
  int rings = 0;
  for (uint64_t m = j.place.rings; m != 0; m &= m - 1)
    ++rings;
  return "cell " + CellText({j.place.col, j.place.row}) + ", " +
         FormText(j.place.form != 0 ? BallForm::LargeBall : BallForm::SmallBall) + ", " +
         std::to_string(rings) + " rings";
}

void LevelProver::Report(const std::function<void(const ProveProgress&)>& progress,
                         const char* stage) {
  if (!progress || Since() < _nextReport) return;
  _progress.stage = stage;
  _progress.seconds = Since();
  _progress.states = static_cast<long long>(_nodes.size());
  _progress.classes = static_cast<int>(_places.size());
  _progress.settled = static_cast<int>(
      std::count_if(_settled.begin(), _settled.end(), [](uint8_t s) { return s != 0; }));
  progress(_progress);
  _nextReport = Since() + 1.0;
}

}  // namespace kolo::level
