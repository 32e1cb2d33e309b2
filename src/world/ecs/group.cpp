#include "world/ecs/group.hpp"

#include <string>

#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {

bool Group::AddSilently(Entity& entity) {
  if (!entity.isEnabled() || ContainsEntity(entity)) return false;
  const auto slot = static_cast<std::size_t>(entity._slot);
  if (slot >= _position.size()) {
    _position.resize(slot + 1, -1);
    _epoch.resize(slot + 1, 0);
  }
  _position[slot] = static_cast<int>(_entities.size());
  ++_epoch[slot];
  _entities.push_back(&entity);
  ++_count;
  return true;
}

// Order is kept on purpose: systems walk groups and snapshot them in entering order, and
// the rules (which spike a cell finds, the order views are made in) follow that order.
bool Group::RemoveSilently(Entity& entity) {
  if (!ContainsEntity(entity)) return false;
  int& position = _position[static_cast<std::size_t>(entity._slot)];
  _entities[static_cast<std::size_t>(position)] = nullptr;
  position = -1;
  ++_epoch[static_cast<std::size_t>(entity._slot)];
  --_count;
  while (!_entities.empty() && _entities.back() == nullptr)
    _entities.pop_back();
  if (_entities.size() > 2 * static_cast<std::size_t>(_count)) Compact();
  return true;
}

void Group::Compact() {
  std::size_t kept = 0;
  for (Entity* e : _entities) {
    if (e == nullptr) continue;
    _position[static_cast<std::size_t>(e->_slot)] = static_cast<int>(kept);
    _entities[kept++] = e;
  }
  _entities.resize(kept);
}

Group::Change Group::HandleEntitySilently(Entity& entity) {
  if (_matcher.Matches(entity.componentMask())) {
    return AddSilently(entity) ? Change::Added : Change::None;
  }
  return RemoveSilently(entity) ? Change::Removed : Change::None;
}

void Group::HandleEntity(Entity& entity) {
  if (_matcher.Matches(entity.componentMask()) && AddSilently(entity)) {
    OnEntityAdded.Dispatch(*this, entity, -1, nullptr);
  }
}

Entity* Group::SingleEntity() const {
  if (_count == 0) return nullptr;
  if (_count > 1) {
    throw GroupSingleEntityException(
        "Cannot get the single entity from " + _matcher.ToString() + "!",
        "Group contains " + std::to_string(_count) + " entities.");
  }
  return _entities.back();  // trailing holes are trimmed at once
}

}  // namespace kolo::ecs
