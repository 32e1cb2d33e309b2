#include "solve/level_solver.hpp"

#include <sched.h>

#include <algorithm>
#include <stdexcept>

#include "level/kolo_const.hpp"
#include "solve/script_replay.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::level {
namespace {

using K = KoloConst;

// How many cells up a jump takes each form, about: between a jump from brick and one from
// rubber (LEVEL-DESIGN.md: 51 and 68 pixels small, 79 and 117 pixels large).
constexpr int kSmallClimbCells = 5;
constexpr int kLargeClimbCells = 8;
// With the jump bonus either form goes much higher (a 20-cell box's ceiling, large).
constexpr int kHighClimbCells = 16;
// Added to the plain distance of a cell from which the climb model sees no way.
constexpr int kNoClimbPenalty = 50;

uint64_t Mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

/// Ring cells: the TOP or LEFT cell of the ring entity and its partner half.
std::vector<Cell> RingCells(const LevelData& level, const GameEntity& ring) {
  const int col = ring.position()->x / K::TILE_SIZE;
  const int row = ring.position()->y / K::TILE_SIZE;
  const int base = level.GetTile(col, row) & 0xFF3F;
  const bool upright =
      base == K::ID_HOOP_ACTIVE_VERT_TOP || base == K::ID_LARGE_HOOP_ACTIVE_VERT_TOP;
  return {{col, row}, upright ? Cell{col, row + 1} : Cell{col + 1, row}};
}

std::vector<Cell> ExitCells(const LevelData& level) {
  std::vector<Cell> cells;
  for (int j = 0; j < level.mTileMapHeight; ++j)
    for (int i = 0; i < level.mTileMapWidth; ++i)
      if ((level.GetTile(i, j) & 0xFF3F) == K::ID_EXIT_TILE) cells.push_back({i, j});
  return cells;
}

}  // namespace

struct LevelSolver::LaneGame {
  explicit LaneGame(const LevelData& original) : level(original), session(latch) {
    session.StartGame(&level, nullptr);
    GameContext& game = session.contexts()->game();
    capture = std::make_unique<StateCapture>(game, level);
    ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
    game.GetGroup(GameMatcher::Ring()).GetEntities(rings);
  }
  LevelData level;
  InputLatch latch;
  GameSession session;
  std::unique_ptr<StateCapture> capture;
  GameEntity* ball = nullptr;
  std::vector<GameEntity*> rings;
};

int LevelSolver::LanesForThisMachine() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::clamp(cpus, 1, 3);
}

LevelSolver::LevelSolver(const LevelData& level, int lanes)
    : _original(level), _level(level), _session(_latch) {
  _session.StartGame(&_level, nullptr);
  GameContext& game = _session.contexts()->game();
  _capture = std::make_unique<StateCapture>(game, _level);
  _ball = game.GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  if (_ball == nullptr) throw std::logic_error("the level set-up made no ball");
  _startLives = _ball->hasLife() ? _ball->life()->value : 0;
  game.GetGroup(GameMatcher::Ring()).GetEntities(_rings);
  _plays.push_back(Play{&_level, &_latch, &_session, _capture.get(), _ball, _rings});
  const std::vector<uint8_t> free = DistanceField::FreeCells(_original);
  _models[kSmall] = std::make_unique<ClimbDistance>(_original, free, kSmallClimbCells);
  _models[kLarge] = std::make_unique<ClimbDistance>(_original, free, kLargeClimbCells);
  _models[kHigh] = std::make_unique<ClimbDistance>(_original, free, kHighClimbCells);
  _models[kSmallUp] = std::make_unique<ClimbDistance>(_original, free, kSmallClimbCells, true);
  _models[kLargeUp] = std::make_unique<ClimbDistance>(_original, free, kLargeClimbCells, true);
  for (const GameEntity* ring : _rings)
    _ringGuides.push_back(Guide(free, RingCells(_original, *ring)));
  const std::vector<Cell> exits = ExitCells(_original);
  if (!exits.empty()) _exitCell = exits.front();
  _exitGuide = std::make_unique<TargetGuide>(Guide(free, exits));
  // Each lane sets up its game on its own thread, so that its memory comes from that
  // thread's heap and shares no cache line with what the other lanes write.
  const int count = std::clamp(lanes, 1, 6);
  _plays.resize(static_cast<size_t>(count));
  _laneGames.resize(static_cast<size_t>(count - 1));
  for (int k = 1; k < count; ++k)
    _threads.emplace_back([this, k] { LaneLoop(k); });
  for (int ready = _lanesReady.load(); ready < count - 1; ready = _lanesReady.load())
    _lanesReady.wait(ready);
  if (_laneFailed.load()) {
    StopLanes();
    throw std::logic_error("a lane's game was set up unlike the solver's");
  }
}

void LevelSolver::SetUpLane(int lane) {
  auto game = std::make_unique<LaneGame>(_original);
  // A lane's game is set up as lane 0's, so a state saved in one restores in another; its
  // rings must stand in the same order, for the rings' bits and guides.
  bool alike = game->ball != nullptr && game->rings.size() == _rings.size();
  for (size_t r = 0; alike && r < _rings.size(); ++r) {
    alike = game->rings[r]->position()->x == _rings[r]->position()->x &&
            game->rings[r]->position()->y == _rings[r]->position()->y;
  }
  if (!alike) {
    _laneFailed.store(true);
    return;
  }
  _plays[static_cast<size_t>(lane)] = Play{&game->level,        &game->latch, &game->session,
                                           game->capture.get(), game->ball,   game->rings};
  _laneGames[static_cast<size_t>(lane - 1)] = std::move(game);
}

void LevelSolver::StopLanes() {
  _stop.store(true);
  _generation.fetch_add(1, std::memory_order_release);
  _generation.notify_all();
  for (std::thread& t : _threads)
    t.join();
  _threads.clear();
}

LevelSolver::~LevelSolver() {
  StopLanes();
}

void LevelSolver::StartFrom(const GameState& state) {
  _capture->Restore(state);
  _from = state;
  _startLives = _ball->hasLife() ? _ball->life()->value : 0;
}

LevelSolver::TargetGuide LevelSolver::Guide(const std::vector<uint8_t>& freeCells,
                                            const std::vector<Cell>& targets) const {
  TargetGuide guide{DistanceField(_original, freeCells, targets), {}};
  for (int m = 0; m < kModels; ++m)
    guide.climb[static_cast<size_t>(m)] = _models[static_cast<size_t>(m)]->Field(targets);
  return guide;
}

int LevelSolver::Distance(const TargetGuide& guide, Cell cell, Model model, bool climbing) const {
  const int climb = _models[model]->At(guide.climb[model], cell, climbing);
  if (climb < ClimbDistance::kFar) return climb;
  const int plain = guide.plain.At(cell);
  return plain >= DistanceField::kFar ? DistanceField::kFar : plain + kNoClimbPenalty;
}

int LevelSolver::DistanceFrom(const Play& play) const {
  const GameEntity& ball = *play.ball;
  const bool large = ball.ball()->value == BallForm::LargeBall;
  const bool up = ball.isGravityBonus() || ball.hasGravityBonusTime();
  const Model model = up                        ? (large ? kLargeUp : kSmallUp)
                      : ball.hasJumpBonusTime() ? kHigh
                                                : (large ? kLarge : kSmall);
  const int half = large ? K::HALF_ENLARGED_SIZE : K::HALF_NORMAL_SIZE;
  const Cell cell{(ball.position()->x + half) / K::TILE_SIZE,
                  (ball.position()->y + half) / K::TILE_SIZE};
  const int vy = ball.hasVelocity() ? ball.velocity()->y : 0;
  const bool climbing = ball.isGrounded() || (up ? vy > 0 : vy < 0);
  int best = DistanceField::kFar;
  bool anyLeft = false;
  for (size_t k = 0; k < play.rings.size(); ++k) {
    if (play.rings[k]->ring()->collected) continue;
    anyLeft = true;
    best = std::min(best, Distance(_ringGuides[k], cell, model, climbing));
  }
  return anyLeft ? best : Distance(*_exitGuide, cell, model, climbing);
}

bool LevelSolver::Ended(const Play& play, Judgement& j) const {
  const GameEntity& b = *play.ball;
  j.dead = b.hasDeath() || (b.hasLife() && b.life()->value < _startLives);
  j.passed = b.hasGameOver() && b.gameOver()->passed;
  return j.dead || j.passed;
}

LevelSolver::Judgement LevelSolver::Judge(const Play& play) const {
  Judgement j;
  if (Ended(play, j)) return j;
  const GameEntity& b = *play.ball;
  uint64_t h = 0;
  for (size_t k = 0; k < play.rings.size(); ++k) {
    if (!play.rings[k]->ring()->collected) continue;
    ++j.rings;
    if (k < 64) j.ringMask |= uint64_t{1} << k;
    h = Mix(h, static_cast<int64_t>(k));
  }
  j.distance = DistanceFrom(play);
  // Alike: within a few pixels and a little speed, same form, bonuses and rings.
  h = Mix(h, b.position()->x / _grainPx);
  h = Mix(h, b.position()->y / _grainPx);
  h = Mix(h, b.hasVelocity() ? b.velocity()->x / _grainSpeed : 0);
  h = Mix(h, b.hasVelocity() ? b.velocity()->y / _grainSpeed : 0);
  h = Mix(h, static_cast<int>(b.ball()->value));
  h = Mix(h, (b.hasGravityBonusTime() ? 1 : 0) | (b.hasJumpBonusTime() ? 2 : 0) |
                 (b.hasSpeedBonusTime() ? 4 : 0) | (b.isGravityBonus() ? 8 : 0) |
                 (b.isGrounded() ? 16 : 0));
  j.key = MixNearSpikes(play, h);
  return j;
}

uint64_t LevelSolver::MixNearSpikes(const Play& play, uint64_t h) const {
  const GameEntity& ball = *play.ball;
  // A spike near the ball is part of what the ball faces: the same place with the spike
  // elsewhere on its round is another state. Far spikes are left out, so they do not
  // multiply the states of the whole level.
  constexpr int kNearPx = 6 * K::TILE_SIZE;
  const int x = ball.position()->x;
  const int y = ball.position()->y;
  for (const MoveSpikeData& d : play.level->MoveSpikes) {
    if (x < d.mMOTopLeftX * K::TILE_SIZE - kNearPx || x > d.mMOBotRightX * K::TILE_SIZE + kNearPx ||
        y < d.mMOTopLeftY * K::TILE_SIZE - kNearPx || y > d.mMOBotRightY * K::TILE_SIZE + kNearPx) {
      continue;
    }
    h = Mix(h, d.mMOOffsetX / 6);
    h = Mix(h, d.mMOOffsetY / 6);
    h = Mix(h, (d.mMODirectionX > 0 ? 1 : 0) | (d.mMODirectionY > 0 ? 2 : 0));
  }
  return h;
}

std::vector<HeldMove> LevelSolver::PathTo(int node, const HeldMove& tail) const {
  std::vector<HeldMove> moves{tail};
  for (int n = node; n > 0; n = _nodes[static_cast<size_t>(n)].parent)
    moves.push_back(_nodes[static_cast<size_t>(n)].move);
  std::reverse(moves.begin(), moves.end());
  return moves;
}

bool LevelSolver::Confirm(std::vector<HeldMove> moves, SolveResult& result) const {
  const ReplayOutcome outcome =
      _from ? ReplayMovesFrom(_original, *_from, moves) : ReplayMoves(_original, moves);
  if (!outcome.passed || outcome.lost || outcome.rings != _original.mTotalNumRings) return false;
  // Cut the script at the step the ball went through the exit.
  long long left = outcome.passedStep;
  std::vector<HeldMove> cut;
  for (HeldMove m : moves) {
    if (left <= 0) break;
    m.steps = static_cast<int>(std::min<long long>(m.steps, left));
    left -= m.steps;
    cut.push_back(m);
  }
  result.solved = true;
  result.moves = std::move(cut);
  result.steps = outcome.passedStep;
  return true;
}

}  // namespace kolo::level
