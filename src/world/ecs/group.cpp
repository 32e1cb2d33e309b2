#include "world/ecs/group.hpp"

#include <algorithm>
#include <string>

#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {

bool Group::ContainsEntity(const Entity& entity) const {
  const auto slot = static_cast<std::size_t>(entity._slot);
  return slot < _member.size() && _member[slot] != 0;
}

bool Group::AddSilently(Entity& entity) {
  if (!entity.isEnabled() || ContainsEntity(entity)) return false;
  const auto slot = static_cast<std::size_t>(entity._slot);
  if (slot >= _member.size()) _member.resize(slot + 1, 0);
  _member[slot] = 1;
  _entities.push_back(&entity);
  return true;
}

bool Group::RemoveSilently(Entity& entity) {
  if (!ContainsEntity(entity)) return false;
  _member[static_cast<std::size_t>(entity._slot)] = 0;
  // Order kept on purpose: groups that lose members during play are small.
  _entities.erase(std::find(_entities.begin(), _entities.end(), &entity));
  return true;
}

Group::Change Group::HandleEntitySilently(Entity& entity) {
  if (_matcher.Matches(entity.componentMask())) {
    return AddSilently(entity) ? Change::Added : Change::None;
  }
  return RemoveSilently(entity) ? Change::Removed : Change::None;
}

void Group::Notify(Change change, Entity& entity, int index, IComponent* component) {
  if (change == Change::Added) {
    OnEntityAdded.Dispatch(*this, entity, index, component);
  } else if (change == Change::Removed) {
    OnEntityRemoved.Dispatch(*this, entity, index, component);
  }
}

void Group::HandleEntity(Entity& entity) {
  if (_matcher.Matches(entity.componentMask()) && AddSilently(entity)) {
    OnEntityAdded.Dispatch(*this, entity, -1, nullptr);
  }
}

void Group::UpdateEntity(Entity& entity, int index, IComponent* previous, IComponent* replacement) {
  if (!ContainsEntity(entity)) return;
  OnEntityRemoved.Dispatch(*this, entity, index, previous);
  OnEntityAdded.Dispatch(*this, entity, index, replacement);
}

Entity* Group::SingleEntity() const {
  if (_entities.empty()) return nullptr;
  if (_entities.size() > 1) {
    throw GroupSingleEntityException(
        "Cannot get the single entity from " + _matcher.ToString() + "!",
        "Group contains " + std::to_string(_entities.size()) + " entities.");
  }
  return _entities.front();
}

}  // namespace kolo::ecs
