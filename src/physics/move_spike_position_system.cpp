/*
 * Turns each spike's patrol record into a level pixel position: a top-left column of 3 with offset
 * 5 gives x = 3 * 12 + 5 = 41. It only reads the record, which MoveSpikeSystem advances.
 */
#include "physics/move_spike_position_system.hpp"

#include "level/kolo_const.hpp"
#include "level/level_data.hpp"
#include "world/game_matcher.hpp"

namespace kolo {

MoveSpikePositionSystem::MoveSpikePositionSystem(Contexts& contexts,
                                                 IServiceProvider& /*serviceProvider*/)
    : _group(contexts.game().GetGroup(GameMatcher::MoveSpike())) {}

void MoveSpikePositionSystem::Execute() {
  constexpr int kTile = KoloConst::TILE_SIZE;
  _group.GetEntities(_buffer);
  for (GameEntity* spike : _buffer) {
    const MoveSpikeData* data = spike->moveSpike()->data;
    // A spike without a record keeps whatever position it had.
    if (data == nullptr) continue;
    spike->ReplacePosition(data->mMOTopLeftX * kTile + data->mMOOffsetX,
                           data->mMOTopLeftY * kTile + data->mMOOffsetY);
  }
}

}  // namespace kolo
