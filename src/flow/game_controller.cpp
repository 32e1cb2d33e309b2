/*
 * Runs the flow between menu and levels: it switches screens, starts levels, settles how each one
 * ends and keeps the stored record in step. Level starts by number, at random, from the saved game
 * or after a pass all go through LoadLevel, which hands the data to the game screen. The level
 * number and carried score are not kept here but read back from the record that the entry holds.
 * Two flags guard a level's end: _endReported lets only the first report count, and _isGameOver is
 * cleared earlier, as soon as the next load is under way. Wire has to come before Start, which
 * enters the wired menu screen.
 */
#include "flow/game_controller.hpp"

#include <algorithm>
#include <random>
#include <string>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "flow/game_entry.hpp"
#include "flow/game_screen.hpp"
#include "flow/high_score_manager.hpp"
#include "flow/menu_screen.hpp"
#include "i18n/translations.hpp"
#include "level/playable_level.hpp"
#include "level/resources_level_data_loader.hpp"
#include "level/saved_game/game_snapshot.hpp"
#include "presentation/game_overlay.hpp"
#include "presentation/simple_selection_popup_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/analytic_manager.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

namespace {
constexpr float kNextLevelDelaySeconds = 1.0f;
constexpr float kCaptionSeconds = 1.0f;
constexpr float kUntilReplaced = -1.0f;
}  // namespace

// The copy starts with no current screen, no trial handler, no open question and both end flags
// down. Its saved game is a new object over the same store, so both controllers read and write one
// stored record.
GameController::GameController(const GameController& other)
    : Cloneable(other), IGameController(), _parts(other._parts), _assetsRoot(other._assetsRoot) {
  if (_parts.store != nullptr) _savedGame.emplace(*_parts.store);
}

void GameController::Wire(const Parts& parts, std::filesystem::path assetsRoot) {
  _parts = parts;
  _assetsRoot = std::move(assetsRoot);
  // Dropped first, so wiring again without a store leaves no saved game bound to the earlier one.
  _savedGame.reset();
  if (_parts.store != nullptr) _savedGame.emplace(*_parts.store);
}

void GameController::Start() {
  engine().targetFrameRate(60);
  ChangeToMenuScreen();
  AdsManager::Instance(scene()).ShowBannerAds();
}

void GameController::ChangeScreen(IScreen* screen) {
  // A switch to the game screen leaves the cards alone, because LoadLevel takes them away itself
  // before it switches.
  if (screen != _parts.gameScreen) DismissLevelEndCards();
  // The old screen exits before the new one enters, and _currentScreen already names the new one
  // when Enter runs. Passing the screen already shown runs both calls on it, as happens when one
  // level follows another.
  if (_currentScreen != nullptr) _currentScreen->Exit();
  _currentScreen = screen;
  if (screen != nullptr) screen->Enter();
}

void GameController::ChangeToMenuScreen() {
  ChangeScreen(_parts.menuScreen);
}

void GameController::ChangeToGameScreen() {
  ChangeScreen(_parts.gameScreen);
}

std::shared_ptr<LevelData> GameController::ReadLevel(int level) {
  ResourcesLevelDataLoader loader(_assetsRoot, std::string("Level"));
  std::optional<LevelData> data = loader.LoadLevel("level_" + std::to_string(level));
  if (!data) {
    // An empty lastError means the loader gave no reason, which is reported as a missing level.
    engine::Log::Write(loader.lastError().empty()
                           ? "Level " + std::to_string(level) + " is missing from the assets"
                           : loader.lastError());
    return nullptr;
  }
  // Data that loads can still be refused as unplayable: a non-empty string is the reason, and the
  // caller gets null just as for a missing level.
  if (const std::string refused = RefuseUnplayableLevel(
          *data, (_assetsRoot / "Level" / ("level_" + std::to_string(level) + ".json")).string());
      !refused.empty()) {
    engine::Log::Write(refused);
    return nullptr;
  }
  return std::make_shared<LevelData>(std::move(*data));
}

void GameController::LoadLevel(int level, std::shared_ptr<KoloSaveData> saveData, float delay) {
  level = std::clamp(level, MIN_LEVEL, MAX_LEVEL);
  AnalyticManager::Instance(scene()).LogEvent("LOAD_LEVEL_" + std::to_string(level));
  // Read before the cards, the screen or the caption change, so a failed load never shows an empty
  // game screen.
  std::shared_ptr<LevelData> levelData = ReadLevel(level);
  if (levelData == nullptr) {
    // Nothing to play: the menu is the one safe place to be.
    if (_currentScreen != _parts.menuScreen) ChangeToMenuScreen();
    return;
  }
  DismissLevelEndCards();
  ChangeScreen(_parts.gameScreen);
  ShowCaption(Fill(Tr("Level {0}"), level), kCaptionSeconds);
  if (saveData == nullptr) saveData = std::make_shared<KoloSaveData>();
  // The clamped number is written into the record, since CurrentLevel reads it from there once the
  // game has started: a request for level 12 plays, and is recorded as, level 11. The caller's
  // record is the same shared object and changes too.
  saveData->level = level;
  _parts.gameScreen->LoadLevel(std::move(levelData), std::move(saveData), delay);
  _isGameOver = false;
}

void GameController::NextLevel() {
  LoadLevel(_parts.entry->SaveData() != nullptr ? CurrentLevel() + 1 : 2, nullptr, 0.0f);
}

void GameController::LoadRandomLevel() {
  const int level = std::uniform_int_distribution<int>(MIN_LEVEL, MAX_LEVEL)(engine().random());
  engine::Log::Write("Load level :" + std::to_string(level));
  LoadLevel(level, nullptr, 0.0f);
}

// The answer changes when GameEntry::StartGame swaps in a new record, so a level's end handling
// must read it before the next game starts.
int GameController::CurrentLevel() const {
  const KoloSaveData* record = _parts.entry != nullptr ? _parts.entry->SaveData() : nullptr;
  return record != nullptr ? record->level : 1;
}

// This is the score the level began with, not the points the ball has now.
int GameController::CarriedScore() const {
  const KoloSaveData* record = _parts.entry != nullptr ? _parts.entry->SaveData() : nullptr;
  return record != nullptr ? record->score : 0;
}

void GameController::ShowCaption(std::string_view caption, float seconds) {
  if (_parts.gameOverlay != nullptr) _parts.gameOverlay->Show(std::string(caption), seconds);
}

void GameController::GamePassed(int score) {
  // A ball that touches the open exit and a spike in one step reports twice: the first
  // report decides. (IsGameOver cannot tell: loading the next level clears it at once.)
  if (_endReported) return;
  _endReported = true;
  _isGameOver = true;
  const int level = CurrentLevel();
  ShowCaption(Fill(Tr("COMPLETE LEVEL {0}"), level), kUntilReplaced);
  // The flags are already set here, so a second report in the same step cannot reach the trial's
  // handler either.
  if (_oneLevelEnded) {
    _oneLevelEnded(true, score);
    return;
  }
  if (level >= MAX_LEVEL) {
    if (_parts.gameClearPopup != nullptr) _parts.gameClearPopup->SetActive(true);
    TryAddHighScore(HighScoreData{score, level, 0});
    return;
  }
  // Passing level 3 with 500 points stores level 4, score 500 and no snapshot. The same record
  // then goes to LoadLevel, so the next level carries those 500 points.
  auto record = std::make_shared<KoloSaveData>(KoloSaveData{level + 1, score, std::nullopt});
  SaveData(*record);
  AdsManager::Instance(scene()).ShowInterstitialAds();
  LoadLevel(level + 1, record, kNextLevelDelaySeconds);
}

void GameController::GameOver(int score) {
  if (_endReported) return;
  _endReported = true;
  _isGameOver = true;
  ShowCaption(Tr("GAME OVER !"), kUntilReplaced);
  if (_oneLevelEnded) {
    _oneLevelEnded(false, score);
    return;
  }
  AdsManager& ads = AdsManager::Instance(scene());
  if (!ads.IsRewardAdsReady() || _parts.revivePopup == nullptr) {
    FinallyGameOver(score);
    return;
  }
  // Kept outside the callbacks so that SaveOnQuit can settle the loss while the question is open
  // or the ad is playing.
  _questionScore = score;
  // No title and no text of its own: the question's wording is part of the template.
  engine::SceneObject& question = _parts.revivePopup->ShowPopup(
      std::string(), std::string(),
      [this, score] {
        // Confirming does not revive by itself: the first callback continues the game, the second
        // ends it for good.
        AdsManager::Instance(scene()).ShowRewardAds([this] { ContinueGameAfterGameOver(); },
                                                    [this, score] { FinallyGameOver(score); });
      },
      [this, score] { FinallyGameOver(score); });
  // The id is kept rather than a pointer, so a question that has since gone is looked up as null
  // instead of left dangling.
  _reviveQuestionId = question.id();
}

bool GameController::ReviveQuestionShown() const {
  const engine::SceneObject* question =
      _reviveQuestionId != 0 ? scene().FindById(_reviveQuestionId) : nullptr;
  return question != nullptr && !question->isDestroyed() && question->activeInHierarchy();
}

void GameController::AnswerReviveQuestion(bool watch) {
  if (!ReviveQuestionShown()) return;
  auto* popup = scene().FindById(_reviveQuestionId)->GetComponent<SimpleSelectionPopupController>();
  if (popup == nullptr) return;
  if (watch) {
    popup->OnConfirm();
  } else {
    popup->OnCancel();
  }
}

bool GameController::ClearPopupShown() const {
  return _parts.gameClearPopup != nullptr && _parts.gameClearPopup->activeInHierarchy();
}

void GameController::DismissLevelEndCards() {
  // The clear pop-up is one scene object that is hidden and used again, while the question is a
  // copy made for each loss and is destroyed.
  if (_parts.gameClearPopup != nullptr) _parts.gameClearPopup->SetActive(false);
  if (_reviveQuestionId == 0) return;
  if (engine::SceneObject* question = scene().FindById(_reviveQuestionId))
    scene().Destroy(*question);
  _reviveQuestionId = 0;
}

void GameController::ContinueGameAfterGameOver() {
  _questionScore.reset();
  DismissLevelEndCards();
  ShowCaption(Tr("Good luck"), kCaptionSeconds);
  _parts.entry->ContinueGameAfterGameOver();
  // A revive goes on with the same game, so no OnGameStarted follows to lower _endReported;
  // without both resets the next loss would be ignored and SaveGame would stay blocked.
  _isGameOver = false;
  _endReported = false;
}

void GameController::FinallyGameOver(int score) {
  // With the question settled and _endReported still set, quitting on the way back to the menu
  // neither adds a second row nor writes a snapshot over the deletion below.
  _questionScore.reset();
  TryAddHighScore(HighScoreData{score, CurrentLevel(), 0});
  ClearSavedGame();
  AdsManager::Instance(scene()).ShowInterstitialAds(IAdNetwork::kGameOverPlacement);
  _parts.gameScreen->BackToMenu(1.0f);
}

void GameController::LoadSavedGame() {
  std::optional<KoloSaveData> record = LoadSavedData();
  // Checked here because LoadLevel would clamp a bad number and play a level the record was not
  // made for.
  if (!record || record->level < MIN_LEVEL || record->level > MAX_LEVEL) return;
  // Copied out first, as the record is moved from within the call below.
  const int level = record->level;
  LoadLevel(level, std::make_shared<KoloSaveData>(std::move(*record)), 0.0f);
}

bool GameController::HasSavedGame() const {
  return LoadSavedData().has_value();
}

std::optional<KoloSaveData> GameController::LoadSavedData() const {
  return _savedGame ? _savedGame->LoadSavedData() : std::nullopt;
}

void GameController::SaveData(const KoloSaveData& record) {
  if (_savedGame) _savedGame->SaveData(record);
}

void GameController::ClearSavedGame() {
  if (_savedGame) _savedGame->ClearSavedGame();
}

void GameController::SaveGame() {
  // Also in the second between a passed level and the next one's build (IsGameOver is
  // already false then): the level on screen is over, and its snapshot would replace the
  // next level's record just written.
  if (_isGameOver || _endReported || _parts.entry == nullptr) return;
  Contexts* contexts = _parts.entry->contexts();
  if (contexts == nullptr) return;
  // When no snapshot can be built, the record already stored stays as it is.
  std::optional<KoloSaveData> record =
      BuildGameSnapshot(contexts->game(), CurrentLevel(), CarriedScore());
  if (record) SaveData(*record);
}

std::optional<int> GameController::UnsettledLossScore() const {
  if (_questionScore) return _questionScore;
  // An end already reported with no question open has been settled, so there is nothing left to
  // count.
  if (_endReported || _parts.entry == nullptr || _parts.entry->contexts() == nullptr)
    return std::nullopt;
  const GameEntity* ball =
      _parts.entry->contexts()->game().GetGroup(GameMatcher::Ball()).GetSingleEntity<GameEntity>();
  // The pause after the last life: dead with none left, the game over not yet reported.
  if (ball == nullptr || !ball->hasDeath() || (ball->hasLife() && ball->life()->value >= 1))
    return std::nullopt;
  return ball->hasScore() ? ball->score()->value : 0;
}

void GameController::SaveOnQuit() {
  const std::optional<int> lost = UnsettledLossScore();
  if (!lost) {
    SaveGame();
    return;
  }
  _questionScore.reset();
  // Marks the loss as settled: a second call finds no score, and its SaveGame then writes nothing.
  _endReported = true;
  TryAddHighScore(HighScoreData{*lost, CurrentLevel(), 0});
  ClearSavedGame();
}

void GameController::TryAddHighScore(const HighScoreData& data) {
  if (_parts.highScoreManager != nullptr) _parts.highScoreManager->TryAdd(data);
}

void GameController::TestAddHighScores() {
  for (int i = 0; i < 100; ++i) {
    std::mt19937& random = engine().random();
    TryAddHighScore(HighScoreData{std::uniform_int_distribution<int>(1000, 49999)(random),
                                  std::uniform_int_distribution<int>(MIN_LEVEL, MAX_LEVEL)(random),
                                  std::uniform_int_distribution<int>(100, 9999)(random)});
  }
}

void GameController::TestRemoveHighScores() {
  if (_parts.highScoreManager != nullptr) _parts.highScoreManager->Clear();
}

}  // namespace kolo
