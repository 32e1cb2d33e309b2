#pragma once

#include <cstdint>
#include <vector>

#include "world/contexts.hpp"
#include "world/ecs/systems.hpp"
#include "world/game_entity.hpp"
#include "world/services.hpp"

namespace kolo {

/// Moves every moving spike one step along its patrol: each offset advances by its
/// direction (16-bit arithmetic), is held within 0 .. span, where span = (bottom-right
/// cell - top-left cell) x 12 - 24 pixels, and the direction flips whenever the offset
/// is exactly at either end. The record is changed in place (whoever else holds it sees
/// the motion) and set again on the component, which fires its change event.
class MoveSpikeSystem final : public ecs::IExecuteSystem {
 public:
  /// Keeps the group of entities with `MoveSpike`; the provider is not used.
  MoveSpikeSystem(Contexts& contexts, IServiceProvider& serviceProvider);

  void Execute() override;
  /// Nothing to do while the group is empty.
  const ecs::WorkList* IdleWhileEmpty() const override { return &_group.work(); }

  /// One axis of the patrol: offset += direction, clamped to 0 .. span, direction
  /// negated at either end. Offsets and directions wrap as 16-bit values.
  static void AdvanceAxis(int16_t& offset, int16_t& direction, int16_t topLeft,
                          int16_t bottomRight);

 private:
  ecs::Group& _group;
  std::vector<GameEntity*> _buffer;
};

}  // namespace kolo
