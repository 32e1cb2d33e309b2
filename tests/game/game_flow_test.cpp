// Headless flows through the whole handset: menu, levels, the saved game, game over and
// revive, the clear pop-up, and the rulings on pausing behind the menu, quitting and a
// second end-of-level report.

#include <gtest/gtest.h>

#include <string>

#include "clear_popup_wording.hpp"

#include "engine/scene_object.hpp"
#include "engine/text.hpp"
#include "flow/game_controller.hpp"
#include "flow/game_entry.hpp"
#include "flow/game_screen.hpp"
#include "flow/high_score_manager.hpp"
#include "flow/input_controller.hpp"
#include "flow/menu_screen.hpp"
#include "handset_fixture.hpp"
#include "level/saved_game/saved_game.hpp"
#include "presentation/game_overlay.hpp"
#include "services/ads_manager.hpp"
#include "services/local_ad_network.hpp"
#include "world/contexts.hpp"
#include "world/game_entity.hpp"
#include "world/game_matcher.hpp"

namespace kolo::test {
namespace {

constexpr int kOneSecond = 60;

/// A stored record of `level` and `score` that starts its level afresh.
testing::AssertionResult FreshRecord(const std::optional<KoloSaveData>& record, int level,
                                     int score) {
  if (!record) return testing::AssertionFailure() << "no record stored";
  if (record->level != level || record->score != score) {
    return testing::AssertionFailure()
           << "record of level " << record->level << ", score " << record->score;
  }
  if (record->data && record->data->valid) return testing::AssertionFailure() << "a snapshot";
  return testing::AssertionSuccess();
}

/// The clear pop-up's line about the high-score table, as shown.
std::string ClearPopupLine(Handset& h) {
  const engine::SceneObject* body = h.parts().clearPopup->FindChild("Paper")->FindChild("Body");
  return body != nullptr ? body->GetComponent<engine::Text>()->text() : std::string();
}

class GameFlow : public testing::Test {
 protected:
  std::unique_ptr<Handset> Open(Handset::Options options = {}) {
    auto handset = std::make_unique<Handset>(_data.path(), options);
    handset->Frames(2);  // the controller starts and shows the menu
    return handset;
  }

  /// New game from the menu, then the one-second wait until the level runs.
  static void StartNewGame(Handset& h) {
    h.Tap(SDL_SCANCODE_RETURN);
    h.Frames(kOneSecond + 2);
    ASSERT_TRUE(h.parts().entry->Running());
  }

  static std::string Caption(Handset& h) {
    return h.parts().overlay->shown() ? h.parts().overlay->text()->text() : "";
  }

  /// Holds right until the level is passed (its caption says so, or the next level's
  /// does) or `seconds` pass.
  static void RollRightUntilPassed(Handset& h, int seconds) {
    h.KeyDown(SDL_SCANCODE_RIGHT);
    auto passed = [&h] {
      const std::string caption = Caption(h);
      return caption.rfind("COMPLETE", 0) == 0 ||
             (caption.rfind("Level ", 0) == 0 && h.parts().entry->Running());
    };
    for (int i = 0; i < seconds * kOneSecond && !passed(); ++i)
      h.Frames(1);
    h.KeyUp(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(passed());
  }

  /// Runs until the running level is lost or `seconds` pass.
  static void WaitForGameOver(Handset& h, int seconds) {
    for (int i = 0; i < seconds * kOneSecond && !h.parts().controller->IsGameOver(); ++i)
      h.Frames(1);
    ASSERT_TRUE(h.parts().controller->IsGameOver());
  }

  TempFolder _data;
};

TEST_F(GameFlow, NewGameStartsLevelOneAfreshAndLeavesTheStoredRecordAlone) {
  {
    PreferenceStore store(_data.path());
    KoloSaveData old{7, 900, std::nullopt};
    SavedGame(store).SaveData(old);
  }
  auto h = Open();
  ASSERT_TRUE(h->MenuOffersContinue());
  h->Tap(SDL_SCANCODE_UP);  // Continue -> Tutorial -> Continue -> New game
  h->Tap(SDL_SCANCODE_DOWN);
  h->Tap(SDL_SCANCODE_DOWN);
  ASSERT_TRUE(h->parts().input->IsMoveUpInput());  // the menu's arrows were latched
  h->Tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(h->parts().input->IsMoveUpInput() || h->parts().input->IsMoveDownInput());
  const KoloSaveData* record = h->parts().entry->SaveData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->level, 1);
  EXPECT_EQ(record->score, 0);
  EXPECT_FALSE(record->data.has_value());
  EXPECT_EQ(Caption(*h), "Level 1");
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().gameScreen);
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 7, 900));
  // The steps start one second after the level is built, not before.
  h->Frames(kOneSecond - 2);
  EXPECT_FALSE(h->parts().entry->Running());
  h->Frames(2);
  EXPECT_TRUE(h->parts().entry->Running());
}

TEST_F(GameFlow, BackSavesASnapshotAndContinueRestoresIt) {
  auto h = Open();
  ASSERT_FALSE(h->MenuOffersContinue());
  StartNewGame(*h);
  h->KeyDown(SDL_SCANCODE_RIGHT);
  h->Frames(6);
  h->KeyUp(SDL_SCANCODE_RIGHT);
  // Standing still: the first pass of the restored level then leaves it where it was.
  for (int i = 0; i < 6 * kOneSecond && h->Ball()->velocity()->x != 0; ++i)
    h->Frames(1);
  ASSERT_EQ(h->Ball()->velocity()->x, 0);
  ASSERT_EQ(h->parts().entry->SaveData()->level, 1);
  const int x = h->Ball()->position()->x;
  const int y = h->Ball()->position()->y;
  const int lives = h->Ball()->life()->value;
  const int rings = h->Ball()->hasRingCollected() ? h->Ball()->ringCollected()->value : 0;
  ASSERT_GT(x, 0);
  h->Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  EXPECT_EQ(stored->level, 1);
  EXPECT_EQ(stored->data->ballPositionX, x);
  EXPECT_EQ(stored->data->ballPositionY, y);
  EXPECT_TRUE(h->MenuOffersContinue());

  h.reset();  // a restart: Continue comes from the file
  h = Open();
  ASSERT_TRUE(h->MenuOffersContinue());
  h->Tap(SDL_SCANCODE_RETURN);
  GameEntity* ball = h->Ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->position()->x, x);
  EXPECT_EQ(ball->position()->y, y);
  EXPECT_EQ(ball->life()->value, lives);
  EXPECT_EQ(ball->hasRingCollected() ? ball->ringCollected()->value : 0, rings);
}

TEST_F(GameFlow, ContinueRestoresTheMovingSpikesWhereTheyWere) {
  auto h = Open({.ads = true, .levels = Fixture::Patrol});
  StartNewGame(*h);
  auto spikes = [&h] {
    std::vector<MoveSpikeData> all;
    std::vector<GameEntity*> entities;
    h->parts().entry->contexts()->game().GetGroup(GameMatcher::MoveSpike()).GetEntities(entities);
    for (const GameEntity* spike : entities)
      all.push_back(*spike->moveSpike()->data);
    return all;
  };
  const std::vector<MoveSpikeData> start = spikes();
  h->Frames(45);  // the spike patrols meanwhile
  const std::vector<MoveSpikeData> before = spikes();
  ASSERT_FALSE(before.empty());
  ASSERT_NE(before, start);
  h->Tap(SDL_SCANCODE_ESCAPE);
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->moveSpikeDatas);
  EXPECT_EQ(*stored->data->moveSpikeDatas, before);
  h.reset();
  h = Open({.ads = true, .levels = Fixture::Patrol});
  h->Tap(SDL_SCANCODE_RETURN);  // Continue
  // The restored spikes took the first pass's step from where they were saved.
  const std::vector<MoveSpikeData> after = spikes();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_LE(std::abs(after[i].mMOOffsetX - before[i].mMOOffsetX) +
                  std::abs(after[i].mMOOffsetY - before[i].mMOOffsetY),
              4);
  }
}

TEST_F(GameFlow, CompletingALevelStoresTheNextLevelsRecordAndBuildsItASecondLater) {
  auto h = Open();
  StartNewGame(*h);
  RollRightUntilPassed(*h, 5);
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored.has_value());
  EXPECT_GT(stored->score, 0);
  EXPECT_TRUE(FreshRecord(stored, 2, stored->score));
  EXPECT_EQ(Caption(*h), "Level 2");
  h->Shot("next_level_caption");
  // The finished level stays on screen for the second, then level 2 is built.
  EXPECT_EQ(h->parts().entry->SaveData()->level, 1);
  h->Frames(kOneSecond + 1);
  EXPECT_EQ(h->parts().entry->SaveData()->level, 2);
  EXPECT_EQ(h->parts().entry->SaveData()->score, stored->score);
}

TEST_F(GameFlow, TheCardBetweenLevelsIsGoneBeforeTheNextLevelRuns) {
  auto h = Open();
  StartNewGame(*h);
  RollRightUntilPassed(*h, 5);
  LocalAdNetwork* ads = AdsManager::Existing()->localNetwork();
  ASSERT_EQ(ads->shownCard(), LocalAdNetwork::Card::Interstitial);
  EXPECT_EQ(ads->cardTitleText(), "Between levels");
  for (int i = 0; i < 3 * kOneSecond && h->parts().entry->SaveData()->level != 2; ++i)
    h->Frames(1);
  ASSERT_EQ(h->parts().entry->SaveData()->level, 2);
  EXPECT_EQ(ads->shownCard(), LocalAdNetwork::Card::None);
  // The keys reach the new level: nothing is left in front of it.
  h->Frames(kOneSecond + 1);
  ASSERT_TRUE(h->parts().entry->Running());
  const int x = h->Ball()->position()->x;
  h->KeyDown(SDL_SCANCODE_RIGHT);
  h->Frames(10);
  h->KeyUp(SDL_SCANCODE_RIGHT);
  EXPECT_GT(h->Ball()->position()->x, x);
}

TEST_F(GameFlow, TheLastLevelShowsTheClearPopupAddsARowAndKeepsTheStoredRecord) {
  {
    PreferenceStore store(_data.path());
    SavedGame(store).SaveData(KoloSaveData{11, 5000, std::nullopt});
  }
  auto h = Open();
  h->Tap(SDL_SCANCODE_RETURN);  // Continue: level 11
  h->Frames(kOneSecond + 2);
  RollRightUntilPassed(*h, 5);
  ASSERT_TRUE(h->parts().controller->IsGameOver());
  h->Frames(1);
  h->Shot("clear_popup");
  EXPECT_TRUE(h->parts().clearPopup->activeInHierarchy());
  EXPECT_EQ(ClearPopupLine(*h), app::ClearPopupWording::kMadeIt);
  EXPECT_EQ(Caption(*h), "COMPLETE LEVEL 11");
  ASSERT_EQ(h->parts().highScores->HighScores().size(), 1u);
  EXPECT_EQ(h->parts().highScores->HighScores()[0].level, 11);
  EXPECT_GT(h->parts().highScores->HighScores()[0].score, 5000);
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 11, 5000));
  h->Frames(3 * kOneSecond);  // nothing more is loaded
  EXPECT_EQ(h->parts().entry->SaveData()->level, 11);
  h->Tap(SDL_SCANCODE_RETURN);  // the pop-up's way out: the menu
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  EXPECT_FALSE(h->parts().clearPopup->activeSelf());
}

// The pop-up used to say the score was in the table even when ten better rows kept it out.
TEST_F(GameFlow, ClearPopupSaysWhetherTheScoreMadeTheTopTen) {
  struct Case {
    const char* name;
    int tableScore;  // ten rows of this score are stored before the last level
    const char* line;
  };
  const Case cases[] = {{"ten better rows", 900000, app::ClearPopupWording::kMissed},
                        {"ten worse rows", 10, app::ClearPopupWording::kMadeIt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      PreferenceStore store(_data.path());
      SavedGame(store).SaveData(KoloSaveData{11, 5000, std::nullopt});
      HighScoreManager table(store);
      table.Clear();
      for (int i = 0; i < 10; ++i)
        table.TryAdd(HighScoreData{c.tableScore, 3, 0});
    }
    auto h = Open();
    ASSERT_EQ(h->parts().highScores->HighScores().size(), 10u);
    h->Tap(SDL_SCANCODE_RETURN);  // Continue: level 11
    h->Frames(kOneSecond + 2);
    RollRightUntilPassed(*h, 5);
    h->Frames(1);
    h->Shot(std::string("clear_popup_") +
            (c.line == app::ClearPopupWording::kMissed ? "missed" : "made"));
    ASSERT_TRUE(h->parts().clearPopup->activeInHierarchy());
    EXPECT_EQ(ClearPopupLine(*h), c.line);
    h->Tap(SDL_SCANCODE_RETURN);
  }
}

TEST_F(GameFlow, GameOverWithoutAdsEndsTheGameAtOnce) {
  auto h = Open({.ads = false, .levels = Fixture::Spike});
  StartNewGame(*h);
  ASSERT_FALSE(h->StoredGame().has_value());
  h->parts().controller->SaveData(KoloSaveData{1, 0, std::nullopt});
  WaitForGameOver(*h, 10);
  EXPECT_EQ(Caption(*h), "GAME OVER !");
  EXPECT_FALSE(h->parts().controller->ReviveQuestionShown());
  EXPECT_FALSE(h->StoredGame().has_value());
  ASSERT_EQ(h->parts().highScores->HighScores().size(), 1u);
  EXPECT_EQ(h->parts().highScores->HighScores()[0].level, 1);
  h->Frames(kOneSecond + 1);
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  EXPECT_FALSE(h->MenuOffersContinue());
}

TEST_F(GameFlow, WatchingTheRewardedCardRevivesTheBallWithThreeLives) {
  auto h = Open({.ads = true, .levels = Fixture::Spike});
  StartNewGame(*h);
  WaitForGameOver(*h, 10);
  const int deathY = h->Ball()->position()->y;  // on the floor spike
  ASSERT_TRUE(h->parts().controller->ReviveQuestionShown());
  h->Shot("revive_question");
  h->Tap(SDL_SCANCODE_RETURN);  // watch
  LocalAdNetwork* ads = AdsManager::Existing()->localNetwork();
  ASSERT_EQ(ads->shownCard(), LocalAdNetwork::Card::Rewarded);
  h->Frames(kOneSecond);
  h->Shot("rewarded_card");
  h->Frames(4 * kOneSecond + 5);
  EXPECT_EQ(ads->shownCard(), LocalAdNetwork::Card::None);
  EXPECT_FALSE(h->parts().controller->IsGameOver());
  EXPECT_EQ(Caption(*h), "Good luck");
  ASSERT_NE(h->Ball(), nullptr);
  EXPECT_EQ(h->Ball()->life()->value, 3);
  EXPECT_FALSE(h->Ball()->hasGameOver());
  // Put back at the level's start (it has no revival point), falling again.
  EXPECT_LT(h->Ball()->position()->y, deathY);
  EXPECT_TRUE(h->parts().highScores->HighScores().empty());
  h->Frames(kOneSecond + 1);
  EXPECT_EQ(Caption(*h), "");  // "Good luck" lasts one second
}

TEST_F(GameFlow, SkippingTheCardOrDecliningEndsTheGame) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "card skipped with back" : "question declined");
    auto h = Open({.ads = true, .levels = Fixture::Spike});
    StartNewGame(*h);
    h->parts().controller->SaveData(KoloSaveData{1, 0, std::nullopt});
    WaitForGameOver(*h, 10);
    if (skip) {
      h->Tap(SDL_SCANCODE_RETURN);
      h->Frames(kOneSecond);
      h->Tap(SDL_SCANCODE_ESCAPE);
    } else {
      h->Tap(SDL_SCANCODE_N);
    }
    EXPECT_FALSE(h->StoredGame().has_value());
    EXPECT_EQ(h->parts().highScores->HighScores().size(), 1u);
    EXPECT_TRUE(h->parts().controller->IsGameOver());
    // The card after the final game over is no card between levels.
    LocalAdNetwork* card = AdsManager::Existing()->localNetwork();
    EXPECT_EQ(card->shownCard(), LocalAdNetwork::Card::Interstitial);
    EXPECT_EQ(card->cardTitleText(), "Game over");
    h->Frames(kOneSecond + 1);
    EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
    h.reset();
    std::filesystem::remove_all(_data.path() / "preferences.json");
  }
}

TEST_F(GameFlow, BackDuringTheReviveQuestionWritesNothing) {
  auto h = Open({.ads = true, .levels = Fixture::Spike});
  StartNewGame(*h);
  h->parts().controller->SaveData(KoloSaveData{1, 0, std::nullopt});
  WaitForGameOver(*h, 10);
  h->Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 1, 0));
  // The question went with the level: a new game does not find it waiting.
  EXPECT_FALSE(h->parts().controller->ReviveQuestionShown());
}

TEST_F(GameFlow, OnlyTheFirstEndOfALevelCounts) {
  auto h = Open();
  StartNewGame(*h);
  GameController& controller = *h->parts().controller;
  controller.GamePassed(300);
  controller.GameOver(300);  // the same step also found a spike
  EXPECT_EQ(Caption(*h), "Level 2");
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 2, 300));
  EXPECT_TRUE(h->parts().highScores->HighScores().empty());
  EXPECT_FALSE(controller.ReviveQuestionShown());
}

TEST_F(GameFlow, BackInTheSecondBeforeTheNextLevelKeepsItsRecord) {
  auto h = Open({.ads = false});  // with ads, the first back closes the card between levels
  StartNewGame(*h);
  h->parts().controller->GamePassed(700);
  ASSERT_FALSE(h->parts().controller->IsGameOver());  // cleared by loading level 2
  h->Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 2, 700));
  h->Frames(kOneSecond);
  h->engine().Quit();  // level 2 was built behind the menu: its snapshot may be kept
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->level, 2);
  EXPECT_EQ(stored->score, 700);
}

TEST_F(GameFlow, ALevelChosenInTheSecondAfterALevelsEndIsTheOneThatStays) {
  struct Case {
    const char* name;
    Fixture levels;
  };
  // Passed: the next level is still to be built a second later. Lost: the menu is still
  // to come a second later. Either must not undo the player's own choice made meanwhile.
  for (const Case& c : {Case{"after a passed level", Fixture::Exit},
                        Case{"after the final game over", Fixture::Spike}}) {
    SCOPED_TRACE(c.name);
    auto h = Open({.ads = false, .levels = c.levels});
    StartNewGame(*h);
    GameController& controller = *h->parts().controller;
    if (c.levels == Fixture::Exit) {
      controller.GamePassed(700);
    } else {
      WaitForGameOver(*h, 10);
    }
    h->Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(controller.currentScreen(), h->parts().menuScreen);
    if (h->MenuOffersContinue()) h->Tap(SDL_SCANCODE_DOWN);  // New game
    ASSERT_EQ(h->parts().selections->CurrentSelection(), MenuSelections::Selection::NewGame);
    h->Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(controller.currentScreen(), h->parts().gameScreen);
    h->Frames(kOneSecond + 2);
    EXPECT_EQ(controller.currentScreen(), h->parts().gameScreen);
    ASSERT_NE(h->parts().entry->SaveData(), nullptr);
    EXPECT_EQ(h->parts().entry->SaveData()->level, 1);
    EXPECT_EQ(h->parts().entry->SaveData()->score, 0);
    h.reset();
    std::filesystem::remove_all(_data.path() / "preferences.json");
  }
}

TEST_F(GameFlow, BackAfterTheFinalGameOverKeepsTheMenuAsThePlayerLeftIt) {
  auto h = Open({.ads = false, .levels = Fixture::Spike});
  StartNewGame(*h);
  WaitForGameOver(*h, 10);
  h->Tap(SDL_SCANCODE_ESCAPE);  // the menu at once rather than a second later
  ASSERT_EQ(h->parts().controller->currentScreen(), h->parts().menuScreen);
  h->Tap(SDL_SCANCODE_DOWN);  // High score
  h->Tap(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(h->parts().highScorePanel->activeSelf());
  h->Frames(kOneSecond + 1);
  // The return to the menu that was still pending finds the menu shown: it does not
  // enter it again, which would close the panel and move the highlight.
  EXPECT_TRUE(h->parts().highScorePanel->activeSelf());
  EXPECT_EQ(h->parts().selections->CurrentSelection(), MenuSelections::Selection::HighScore);
}

TEST_F(GameFlow, LeavingDuringTheDeathPauseCostsNoSecondLife) {
  auto h = Open({.ads = false, .levels = Fixture::Spike});
  StartNewGame(*h);
  for (int i = 0; i < 5 * kOneSecond && !h->Ball()->hasDeath(); ++i)
    h->Frames(1);
  ASSERT_TRUE(h->Ball()->hasDeath());
  ASSERT_EQ(h->Ball()->life()->value, 2);
  h->Tap(SDL_SCANCODE_ESCAPE);  // while the ball lies on the spike
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  EXPECT_EQ(stored->data->life, 2);
  h.reset();
  h = Open({.ads = false, .levels = Fixture::Spike});
  h->Tap(SDL_SCANCODE_RETURN);  // Continue
  // The ball comes back where the pause would have put it (the level's start: no
  // revival point), not on the spike, where the first pass would take a second life.
  ASSERT_NE(h->Ball(), nullptr);
  EXPECT_FALSE(h->Ball()->hasDeath());
  EXPECT_EQ(h->Ball()->life()->value, 2);
  EXPECT_EQ(h->Ball()->position()->x, 12);
  EXPECT_LT(h->Ball()->position()->y, 12);
}

TEST_F(GameFlow, LeavingDuringTheDeathPauseSavesTheBallAtItsRevivalPoint) {
  auto h = Open({.ads = false, .levels = Fixture::RevivalThenSpike});
  StartNewGame(*h);
  h->KeyDown(SDL_SCANCODE_RIGHT);
  for (int i = 0; i < 5 * kOneSecond && !h->Ball()->hasDeath(); ++i)
    h->Frames(1);
  h->KeyUp(SDL_SCANCODE_RIGHT);
  ASSERT_TRUE(h->Ball()->hasDeath());
  ASSERT_TRUE(h->Ball()->hasRevivalData());
  const int deathX = h->Ball()->position()->x;
  h->Tap(SDL_SCANCODE_ESCAPE);
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  EXPECT_TRUE(stored->data->hasRespawnData);
  EXPECT_EQ(stored->data->ballPositionX, stored->data->checkpointRespawnCellX * 12);
  EXPECT_EQ(stored->data->ballPositionY, stored->data->checkpointRespawnCellY * 12);
  EXPECT_LT(stored->data->ballPositionX, deathX);
  EXPECT_EQ(stored->data->ballSpeedX, 0);
  EXPECT_EQ(stored->data->ballSpeedY, 0);
  EXPECT_EQ(stored->data->life, 2);
}

TEST_F(GameFlow, LeavingDuringThePauseAfterTheLastLifeWritesNothing) {
  auto h = Open({.ads = false, .levels = Fixture::Spike});
  StartNewGame(*h);
  h->parts().controller->SaveData(KoloSaveData{1, 0, std::nullopt});
  for (int i = 0; i < 10 * kOneSecond && !(h->Ball()->hasDeath() && h->Ball()->life()->value < 1);
       ++i)
    h->Frames(1);
  ASSERT_TRUE(h->Ball()->hasDeath());
  ASSERT_FALSE(h->parts().controller->IsGameOver());  // not reported until the pause ends
  h->Tap(SDL_SCANCODE_ESCAPE);
  // The level is lost: no snapshot of a ball without lives replaces the stored record.
  EXPECT_TRUE(FreshRecord(h->StoredGame(), 1, 0));
}

// A lost level is not saved back by quitting: the pause after the last life and the
// revive question end as the game over would (the row added, no saved game), so Continue
// cannot bring back an older snapshot of the level with its lives.
TEST_F(GameFlow, QuittingALostLevelEndsItAsItsGameOverWould) {
  for (bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "at the revive question" : "in the pause after the last life");
    auto h = Open({.ads = ads, .levels = Fixture::Spike});
    StartNewGame(*h);
    h->Frames(10);
    h->parts().controller->SaveGame();  // an older snapshot, lives and all
    ASSERT_TRUE(h->StoredGame() && h->StoredGame()->data && h->StoredGame()->data->valid);
    if (ads) {
      WaitForGameOver(*h, 10);
      ASSERT_TRUE(h->parts().controller->ReviveQuestionShown());
    } else {
      for (int i = 0; i < 10 * kOneSecond && h->Ball()->life()->value > 0; ++i)
        h->Frames(1);
      ASSERT_TRUE(h->Ball()->hasDeath());
      ASSERT_FALSE(h->parts().controller->IsGameOver());
    }
    h->Ball()->ReplaceScore(700);
    h->engine().Quit();
    EXPECT_FALSE(h->StoredGame().has_value());
    ASSERT_EQ(h->parts().highScores->HighScores().size(), 1u);
    EXPECT_EQ(h->parts().highScores->HighScores()[0].score, ads ? 0 : 700);
    h.reset();
    h = Open({.ads = ads, .levels = Fixture::Spike});
    EXPECT_FALSE(h->MenuOffersContinue());
    EXPECT_EQ(h->parts().highScores->HighScores().size(), 1u) << "one row, not one a quit";
    h.reset();
    std::filesystem::remove_all(_data.path() / "preferences.json");
  }
}

TEST_F(GameFlow, ALevelBehindTheMenuIsPausedAndRunsAtItsRateAfterAMinute) {
  auto h = Open();
  StartNewGame(*h);
  h->Frames(30);
  const GameEntity* ball = h->Ball();
  const int x = ball->position()->x;
  h->Tap(SDL_SCANCODE_ESCAPE);
  const std::uint64_t steps = h->parts().entry->stepCount();
  const float accumulated = h->parts().entry->accumulatedTime();
  h->Frames(60 * kOneSecond);
  EXPECT_EQ(h->parts().entry->stepCount(), steps);
  EXPECT_EQ(h->parts().entry->accumulatedTime(), accumulated);
  EXPECT_EQ(h->Ball()->position()->x, x);
  h->Tap(SDL_SCANCODE_RETURN);  // Continue
  h->Frames(kOneSecond);        // the start delay
  ASSERT_TRUE(h->parts().entry->Running());
  const std::uint64_t before = h->parts().entry->stepCount();
  h->Frames(kOneSecond);
  EXPECT_EQ(h->parts().entry->stepCount() - before, 30u);
}

TEST_F(GameFlow, QuittingInALevelSavesItsSnapshot) {
  auto h = Open();
  StartNewGame(*h);
  h->Frames(10);
  ASSERT_FALSE(h->StoredGame().has_value());
  h->engine().Quit();
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  EXPECT_EQ(stored->data->ballPositionX, h->Ball()->position()->x);
}

TEST_F(GameFlow, LosingFocusInALevelSavesItsSnapshotButNotDuringTheGameOverQuestion) {
  auto focusLost = [](Handset& h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    h.Frames(1);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    h.Frames(1);
  };
  auto h = Open({.ads = true, .levels = Fixture::Spike});
  focusLost(*h);  // in the menu, no level ever started
  EXPECT_FALSE(h->StoredGame().has_value());
  StartNewGame(*h);
  focusLost(*h);
  std::optional<KoloSaveData> stored = h->StoredGame();
  ASSERT_TRUE(stored && stored->data && stored->data->valid);
  h->parts().controller->ClearSavedGame();
  WaitForGameOver(*h, 10);
  focusLost(*h);
  EXPECT_FALSE(h->StoredGame().has_value());
}

TEST_F(GameFlow, QuittingFromTheMenuBeforeAnyLevelWritesNothing) {
  auto h = Open();
  h->engine().Quit();
  EXPECT_FALSE(h->StoredGame().has_value());
  EXPECT_FALSE(std::filesystem::exists(_data.path() / "preferences.json") &&
               h->store().HasKey(GameController::SAVE_KEY));
}

}  // namespace
}  // namespace kolo::test
