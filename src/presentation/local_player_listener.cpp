/*
 * Connects the scene's camera and display to the ball once it is the local player. The work is
 * done in OnLocalPlayer, which runs either straight from OnLink or later, when the entity notifies
 * its listeners.
 */
#include "presentation/local_player_listener.hpp"

#include "engine/scene.hpp"
#include "level/level_data.hpp"
#include "presentation/bonus_remain_listener.hpp"
#include "presentation/entity_listener_link.hpp"
#include "presentation/game_hud_manager.hpp"
#include "presentation/kolo_camera.hpp"
#include "presentation/life_remain_listener.hpp"
#include "presentation/ring_remain_listener.hpp"
#include "presentation/score_text_listener.hpp"
#include "world/game_context.hpp"
#include "world/game_entity.hpp"

namespace kolo {

void LocalPlayerListener::OnLink() {
  GameEntity* entity = ViewEntity();
  if (entity == nullptr) return;
  // The entity may have become the local player before this view was linked, so that case is
  // handled here at once; registering alone would miss it.
  if (entity->isLocalPlayer()) OnLocalPlayer(*entity);
  entity->AddLocalPlayerListener(this);
}

void LocalPlayerListener::OnUnlink() {
  UnlinkEntityListener(ViewEntity(), &GameEntity::RemoveLocalPlayerListener, this);
}

void LocalPlayerListener::OnLocalPlayer(GameEntity& entity) {
  if (auto* camera = scene().FindComponent<KoloCamera>(true)) {
    camera->SetBall(entity);
    GameContext* context = View()->gameContext();
    // The map and its level data may be absent, in which case the width is 0 and so are both
    // limits. A map 40 tiles wide gives the limits 0 and 480.
    const int width = context != nullptr && context->hasMap() && context->map()->levelData
                          ? context->map()->levelData->mTileMapWidth
                          : 0;
    camera->SetLimit(0, width * 12);
  }
  auto* hud = scene().FindComponent<GameHUDManager>(true);
  // This return has to stay below the camera block, so that a scene without a display still gets a
  // following camera.
  if (hud == nullptr) return;
  IEntityView& view = *View();
  if (auto* life = hud->lifeRemainListener()) life->Link(view);
  if (auto* rings = hud->ringRemainListener()) rings->Link(view);
  if (auto* score = hud->scoreTextListener()) score->Link(view);
  if (auto* bonus = hud->bonusRemainListener()) bonus->Link(view);
}

}  // namespace kolo
