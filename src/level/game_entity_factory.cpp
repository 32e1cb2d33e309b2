/*
 * Builds level entities by adding components to a fresh entity from the context. Kinds bound to a
 * cell share CreateCellEntity, which dereferences the context's map and its level data, so both
 * must be in place first. The ball and the moving spike are built separately and get no GridId.
 */
#include "level/game_entity_factory.hpp"

#include "level/kolo_const.hpp"
#include "world/game_constants.hpp"

namespace kolo {
namespace {

/// Asset, the kind's own component, View, Position and GridId of a cell-bound entity: the
/// order every cell-bound kind shares. `addKind` adds the kind's component.
template <class AddKind>
GameEntity* CreateCellEntity(GameContext& context, const char* assetName, int cellX, int cellY,
                             AddKind addKind) {
  const LevelData& level = *context.map()->levelData;
  GameEntity* entity = context.CreateEntity();
  entity->AddAsset(assetName);
  addKind(*entity);
  entity->hasView(true);
  // Position and GridId come from the same cell, so they agree at creation: cell (3, 2) is placed
  // at 3 and 2 times TILE_SIZE.
  entity->AddPosition(cellX * KoloConst::TILE_SIZE, cellY * KoloConst::TILE_SIZE);
  entity->AddGridId(level.GetIndexOf(cellX, cellY));
  return entity;
}

}  // namespace

// Here x and y are a position used as given, unlike the cell coordinates of the ring and pickup
// functions, which are multiplied by TILE_SIZE.
GameEntity* GameEntityFactory::CreateBallEntity(GameContext& context, int x, int y,
                                                BallForm startBallForm) {
  GameEntity* entity = context.CreateEntity();
  entity->AddAsset("Ball");
  entity->hasView(true);
  entity->AddPosition(x, y);
  entity->AddLife(GameConstants::StartLifePoint);
  entity->AddBall(startBallForm);
  entity->AddMass(1.0f, 0, 0);
  entity->AddPlayer(0);
  entity->isLocalPlayer(true);
  return entity;
}

GameEntity* GameEntityFactory::CreateRingEntity(GameContext& context, bool isBig, bool isVertical,
                                                int cellX, int cellY) {
  // Each template is named after the first image of its ring.
  const char* asset = isBig ? (isVertical ? "Rings/Ring_29" : "Rings/Ring_13")
                            : (isVertical ? "Rings/Ring_33" : "Rings/Ring_17");
  // The four ring variants differ in asset name alone: the component gets the same false each
  // time, so size and direction are not passed to it.
  return CreateCellEntity(context, asset, cellX, cellY, [](GameEntity& e) { e.AddRing(false); });
}

GameEntity* GameEntityFactory::CreateRevivalPointEntity(GameContext& context, int cellX,
                                                        int cellY) {
  return CreateCellEntity(context, "RevivalPoint", cellX, cellY,
                          [](GameEntity& e) { e.AddRevivalPoint(false); });
}

GameEntity* GameEntityFactory::CreateLifePickupEntity(GameContext& context, int cellX, int cellY) {
  return CreateCellEntity(context, "LifePickup", cellX, cellY,
                          [](GameEntity& e) { e.AddLifePickup(false); });
}

GameEntity* GameEntityFactory::CreateExitPointEntity(GameContext& context, int cellX, int cellY) {
  return CreateCellEntity(context, "ExitPoint", cellX, cellY,
                          [](GameEntity& e) { e.AddExitPoint(false); });
}

// The entity leaves here without a Position, so code that reads one must not assume a new spike
// has it; its placement data is reachable just through what AddMoveSpike was given.
GameEntity* GameEntityFactory::CreateSpikeEntity(GameContext& context, MoveSpikeData* spikeData) {
  GameEntity* entity = context.CreateEntity();
  entity->AddAsset("MoveSpike");
  entity->AddMoveSpike(spikeData);
  entity->hasView(true);
  return entity;
}

}  // namespace kolo
