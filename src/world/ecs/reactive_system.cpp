#include "world/ecs/reactive_system.hpp"

namespace kolo::ecs {

void ReactiveSystem::Execute() {
  if (_collector->count() == 0) return;
  // The collector's hold on each kept entity passes to this system for the pass.
  _collector->TakeCollectedEntities([this](Entity& e) { return Filter(e); }, _buffer, this);
  if (_buffer.empty()) return;
  struct ReleaseOnExit {
    ReactiveSystem* self;
    ~ReleaseOnExit() {
      for (Entity* e : self->_buffer)
        e->Release(self);
      self->_buffer.clear();
    }
  } release{this};
  Execute(std::span<Entity* const>(_buffer));
}

}  // namespace kolo::ecs
