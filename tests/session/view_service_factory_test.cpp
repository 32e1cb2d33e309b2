// A session with a view-service factory makes a fresh service for every game and lets the
// old one go only once the old game's entities are gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/level_data.hpp"
#include "session/game_session.hpp"
#include "world/game_entity.hpp"

namespace kolo {
namespace {

LevelData SmallRoom() {
  LevelData level;
  level.level = 1;
  level.mStartCol = 1;
  level.mStartRow = 1;
  level.mStartBallSize = 12;
  level.mTileMapWidth = 4;
  level.mTileMapHeight = 4;
  // Read as four rows of four: the start at column 1, row 1 is the 0, the ring pair 13 over 14
  // fills column 2, and the exit 9 lies below the start.
  level.tileMap = {1, 1, 1, 1, 1, 0, 13, 1, 1, 9, 14, 1, 1, 1, 1, 1};
  level.mTotalNumRings = 1;
  return level;
}

// Records what it was asked to show and whether those entities were gone when it went.
struct Journal {
  std::vector<std::string> events;
};

class RecordingViews final : public IViewService {
 public:
  RecordingViews(Journal& journal, int number) : _journal(journal), _number(number) {}
  // Counts the entities still enabled at the moment the service is destroyed, which turns the
  // order of teardown into text the test can compare. The stored pointers are read here, so the
  // entity objects must still be allocated even after they are disabled.
  ~RecordingViews() override {
    int alive = 0;
    for (GameEntity* e : _entities)
      alive += e->isEnabled();
    _journal.events.push_back("service " + std::to_string(_number) + " goes with " +
                              std::to_string(alive) + " of its entities alive");
  }
  void Spawn(GameContext&, GameEntity& entity, const std::string& assetName) override {
    _entities.push_back(&entity);
    _journal.events.push_back("service " + std::to_string(_number) + " shows " + assetName);
  }

 private:
  // Held by reference because the destructor writes to it: the journal has to outlive every
  // service.
  Journal& _journal;
  int _number;
  std::vector<GameEntity*> _entities;
};

TEST(ViewServiceFactory, EveryStartMakesAFreshServiceAfterTheOldEntitiesAreGone) {
  Journal journal;
  int made = 0;
  LevelData level = SmallRoom();
  InputLatch input;
  {
    // The inner block ends the session before the journal is checked, so the last service's
    // farewell is recorded too. The counter is captured by reference and numbers the services 1
    // and 2.
    GameSession session(input, [&]() -> std::unique_ptr<IViewService> {
      return std::make_unique<RecordingViews>(journal, ++made);
    });
    session.StartGame(&level, nullptr);
    session.StartGame(&level, nullptr);
  }
  // The comparison is exact and ordered. Service 1 must leave before service 2 shows anything, and
  // a further factory call would add a farewell line with another number.
  EXPECT_EQ(journal.events, (std::vector<std::string>{
                                "service 1 shows Ball",
                                "service 1 shows Rings/Ring_33",
                                "service 1 shows ExitPoint",
                                "service 1 goes with 0 of its entities alive",
                                "service 2 shows Ball",
                                "service 2 shows Rings/Ring_33",
                                "service 2 shows ExitPoint",
                                "service 2 goes with 0 of its entities alive",
                            }));
}

TEST(ViewServiceFactory, AFactoryGivingNothingRunsWithoutViews) {
  LevelData level = SmallRoom();
  InputLatch input;
  GameSession session(input, []() -> std::unique_ptr<IViewService> { return nullptr; });
  session.StartGame(&level, nullptr);
  session.Running(true);
  // Steps are taken directly, so no frame time is needed. A single ball afterwards shows that the
  // rules keep running when there is no service to spawn views.
  for (int i = 0; i < 10; ++i)
    session.Step();
  EXPECT_EQ(session.contexts()->game().GetGroup(GameMatcher::Ball()).count(), 1);
}

}  // namespace
}  // namespace kolo
