/*
 * Keeps a group's less frequent work out of line: growing its tables, closing holes, announcing
 * first members and refusing an ambiguous single entity.
 */
#include "world/ecs/group.hpp"

#include <string>

#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {

void Group::GrowTables(std::size_t slot) {
  // Filled with -1, since 0 would claim the first place in the member list.
  _position.resize(slot + 1, -1);
  _epoch.resize(slot + 1, 0);
}

// Works in place, as `kept` never overtakes the place being read: [A, null, null, null, B] becomes
// [A, B], and B's position goes from 4 to 1.
void Group::Compact() {
  std::size_t kept = 0;
  for (Entity* e : _entities) {
    if (e == nullptr) continue;
    _position[static_cast<std::size_t>(e->_slot)] = static_cast<int>(kept);
    _entities[kept++] = e;
  }
  _entities.resize(kept);
}

void Group::HandleEntity(Entity& entity) {
  if (_matcher.Matches(entity.componentMask()) && AddSilently(entity)) {
    OnEntityAdded.Raise(*this, entity, -1, nullptr);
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
