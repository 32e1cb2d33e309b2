/*
 * Plays one level file by itself and sums up the run in one line of text. Load reads, parses and
 * checks the level without an engine; Begin then ties the trial to a built handset and starts the
 * level. From there AfterStep counts steps and deaths as the game steps, while Watch calls
 * AfterFrame to notice Back and to quit the engine after the end. Both go by _end, which Ended
 * sets once, and ResultLine reads what they gathered.
 */
#include "level_trial.hpp"

#include <cstdio>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/game_screen.hpp"
#include "handset_scene.hpp"
#include "level/level_file.hpp"
#include "level/playable_level.hpp"
#include "level/saved_game/save_data.hpp"
#include "session/input_latch.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"
#if KOLO_TRIAL_READS_MAPS
#include "tiled/tiled_command.hpp"
#endif
#include "world/contexts.hpp"
#include "world/game_matcher.hpp"

namespace kolo::app {

namespace {

constexpr std::size_t kMaxLevelBytes = 64u << 20;
constexpr double kStepsPerSecond = 30.0;

// Looked up afresh on each call, and null while the entry has no contexts; callers take a missing
// ball as not dead, with no rings and no score.
const GameEntity* BallOf(const Handset& handset) {
  const Contexts* contexts = handset.entry != nullptr ? handset.entry->contexts() : nullptr;
  if (contexts == nullptr) return nullptr;
  return contexts->game().GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
}

}  // namespace

/// Looks at the trial after every frame: the level's end is seen there, Back too.
class LevelTrial::Watch : public engine::Cloneable<Watch> {
 public:
  explicit Watch(LevelTrial* trial) : _trial(trial) {}
  void LateUpdate(float) override { _trial->AfterFrame(); }

 private:
  LevelTrial* _trial;
};

std::unique_ptr<LevelTrial> LevelTrial::Load(const std::filesystem::path& file,
                                             std::vector<std::string>& errors,
                                             [[maybe_unused]] std::vector<std::string>& warnings) {
  std::unique_ptr<LevelTrial> trial(new LevelTrial());
  trial->_shownName = file;
  std::string text;
  if (file.extension() == ".tmj") {
#if KOLO_TRIAL_READS_MAPS
    level::TiledLevelFile map = level::ReadTiledLevel(file.string(), file.string());
    // A map can be unreadable without listing errors; its readError is then the one line reported.
    if (!map.errors.empty() || !map.check.readable) {
      errors = map.errors.empty() ? std::vector<std::string>{map.check.readError} : map.errors;
      return nullptr;
    }
    // Warnings alone do not refuse a map. The test after the loop looks at the whole list, so
    // `errors` has to come in empty.
    for (const level::Finding& finding : map.check.report.findings())
      (finding.warning ? warnings : errors)
          .push_back(level::CheckReport::Format(file.string(), finding));
    if (!errors.empty()) return nullptr;
    // Copied before the next line moves the text away to be parsed. A map leaves _levelFile unset,
    // so this text is what the trial keeps of its source.
    trial->_levelText = map.levelText;
    text = std::move(map.levelText);
#else
    errors.push_back("--level: this build reads no Tiled maps");
    return nullptr;
#endif
  } else {
    FileText read = ReadRegularFile(file, kMaxLevelBytes);
    if (read.status != FileText::Status::Read) {
      errors.push_back("--level \"" + QuoteForLine(file.string(), kMaxQuotedPathBytes) + "\": " +
                       (read.status == FileText::Status::Missing ? "no such file" : read.error));
      return nullptr;
    }
    trial->_levelFile = file;
    text = std::move(read.text);
  }
  LevelParseResult parsed = ParseLevelDataConfig(text, file.string());
  if (!parsed.level) {
    errors.push_back(parsed.error);
    return nullptr;
  }
  if (std::string refused = RefuseUnplayableLevel(*parsed.level, file.string()); !refused.empty()) {
    errors.push_back(std::move(refused));
    return nullptr;
  }
  trial->_level = std::make_shared<LevelData>(std::move(*parsed.level));
  return trial;
}

void LevelTrial::Begin(Handset& handset) {
  _handset = &handset;
  // The game starts every level with a record of its number, as its controller does.
  _save = std::make_shared<KoloSaveData>();
  _save->level = _level->level;
  // Both callbacks are in place before LoadLevel, so no step or end of the level goes by unseen.
  // They hold `this`: the trial must outlive the handset's run.
  handset.controller->OneLevelOnly(
      [this](bool passed, int) { Ended(passed ? End::Passed : End::Lost); });
  handset.entry->stepped.Add([this](const InputLatch&) { AfterStep(); });
  engine::SceneObject& holder = handset.entry->object().scene().CreateObject("Level trial");
  holder.AddComponent<Watch>(this);
  handset.controller->ChangeToGameScreen();
  handset.gameScreen->LoadLevel(_level, _save);
}

void LevelTrial::AfterStep() {
  // The steps after the end (its caption's second) are no part of the run.
  if (_counted) return;
  ++_steps;
  const GameEntity* ball = BallOf(*_handset);
  const bool dead = ball != nullptr && ball->hasDeath();
  // Only the change to dead counts: a ball dead for 20 steps in a row adds one death, not 20.
  if (dead && !_dead) ++_deaths;
  _dead = dead;
  // The step that ended the level reported it before this call.
  _counted = _end != End::Unfinished;
}

void LevelTrial::AfterFrame() {
  if (_end == End::Unfinished) {
    // Back leaves the level for the menu: the trial has no menu to go back to.
    if (_handset->controller->currentScreen() != _handset->gameScreen) {
      Ended(End::Left);
      // No step reported this end, so the count is closed here.
      _counted = true;
      _handset->entry->engine().Quit();
    }
    return;
  }
  // Counted in frames, not steps; the frame that first sees the end is number one.
  if (++_framesSinceEnd >= kFramesAfterEnd) _handset->entry->engine().Quit();
}

void LevelTrial::Ended(End how) {
  // The first end stands: a loss reported after a pass changes nothing.
  if (_end == End::Unfinished) _end = how;
}

std::string LevelTrial::ResultLine() const {
  // Indexed by the value of End, so the words must keep that enum's order.
  static constexpr const char* kWords[] = {"unfinished", "passed", "lost", "left"};
  const GameEntity* ball = _handset != nullptr ? BallOf(*_handset) : nullptr;
  const int rings = ball != nullptr && ball->hasRingCollected() ? ball->ringCollected()->value : 0;
  const int score = ball != nullptr && ball->hasScore() ? ball->score()->value : 0;
  char seconds[32];
  // 45 steps at 30 a second give "1.5".
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(_steps) / kStepsPerSecond);
  return QuoteForLine(_shownName.string(), kMaxQuotedPathBytes) + ": " +
         kWords[static_cast<int>(_end)] + " after " + std::to_string(_steps) + " steps (" +
         seconds + " s): " + std::to_string(rings) + " of " +
         std::to_string(_level->mTotalNumRings) + " rings, " + std::to_string(_deaths) +
         (_deaths == 1 ? " death" : " deaths") + ", score " + std::to_string(score);
}

}  // namespace kolo::app
