#include "physics/move_spike_system.hpp"

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

MoveSpikeSystem::MoveSpikeSystem(Contexts& contexts, IServiceProvider& /*serviceProvider*/)
    : _group(contexts.game().GetGroup(GameMatcher::MoveSpike())) {}

void MoveSpikeSystem::Execute() {
  _group.GetEntities(_buffer);
  for (GameEntity* spike : _buffer) {
    MoveSpikeComponent* component = spike->moveSpike();
    MoveSpikeData* data = component->data;
    if (data == nullptr) continue;
    AdvanceAxis(data->mMOOffsetX, data->mMODirectionX, data->mMOTopLeftX, data->mMOBotRightX);
    AdvanceAxis(data->mMOOffsetY, data->mMODirectionY, data->mMOTopLeftY, data->mMOBotRightY);
    // Set again as it stands: the same record, so the same component object will do, and
    // the replace announces it as any other.
    spike->ReplaceComponent(GameComponentsLookup::MoveSpike, component);
  }
}

void MoveSpikeSystem::AdvanceAxis(int16_t& offset, int16_t& direction, int16_t topLeft,
                                  int16_t bottomRight) {
  // The 16-bit fields promote to int, where neither the sum nor the span can overflow;
  // storing back keeps the low 16 bits, as the record's own arithmetic does.
  offset = static_cast<int16_t>(offset + direction);
  const int span = (bottomRight - topLeft) * KoloConst::TILE_SIZE - KoloConst::SPIKE_SIZE;
  if (offset < 0) {
    offset = 0;
  } else if (offset > span) {
    offset = static_cast<int16_t>(span);
  }
  if (offset == 0 || offset == span) direction = static_cast<int16_t>(-direction);
}

}  // namespace kolo
