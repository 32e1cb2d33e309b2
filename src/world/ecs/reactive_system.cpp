#include "world/ecs/reactive_system.hpp"

namespace kolo::ecs {

void ReactiveSystem::Execute() {
  if (_collector->count() == 0) return;
  for (Entity* e : _collector->collectedEntities()) {
    if (Filter(*e)) {
      e->Retain(this);
      _buffer.push_back(e);
    }
  }
  _collector->ClearCollectedEntities();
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
