/*
 * Carries the parts of an entity's work that its inline methods leave out: the error throws, the
 * rare cases of a replace, and the calls into the context, which the entity's header only
 * forward-declares. The inline code tests its conditions first and calls a throw helper once one
 * has failed, so most helpers build their message without testing again. New component objects and
 * entities that nobody holds any more are both handed on to the context.
 */
#include "world/ecs/entity.hpp"

#include <string>

#include "world/ecs/context.hpp"
#include "world/ecs/exceptions.hpp"

namespace kolo::ecs {

// An index outside the name list gives "?", so building an error message never reads past its end:
// with 3 names, index 3 yields "?".
const char* Entity::ComponentName(int index) const {
  const auto& names = _context->contextInfo().componentNames;
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index].c_str() : "?";
}

void Entity::ThrowDisabled(const char* what, int index) const {
  throw EntityIsNotEnabledException(std::string("Cannot ") + what + " component '" +
                                        ComponentName(index) + "' on entity " +
                                        std::to_string(_creationIndex) + "!",
                                    "The entity has been destroyed.");
}

// The disabled test comes first: a destroyed entity is reported as destroyed, and what remains is
// a filled slot.
void Entity::ThrowOnAdd(int index) const {
  ThrowIfDisabled("add", index);
  throw EntityAlreadyHasComponentException(
      std::string("Cannot add component '") + ComponentName(index) + "' to entity " +
          std::to_string(_creationIndex) + "!",
      "You should check if an entity already has the component before adding it or use "
      "entity.ReplaceComponent().");
}

void Entity::ThrowOnRemove(int index) const {
  ThrowIfDisabled("remove", index);
  throw EntityDoesNotHaveComponentException(
      std::string("Cannot remove component '") + ComponentName(index) + "' from entity " +
          std::to_string(_creationIndex) + "!",
      "You should check if an entity has the component before removing it.");
}

void Entity::ReplaceSlow(int index, IComponent* component) {
  ThrowIfDisabled("replace", index);
  if (!HasComponent(index)) {
    // Replacing nothing with nullptr is no change, so nothing is announced.
    if (component != nullptr) AddComponent(index, component);
    return;
  }
  RemoveComponent(index);  // component is nullptr here
}

// Doesn't ask whether the entity is enabled: while Destroy empties the slots, handlers can still
// read those not yet emptied.
IComponent* Entity::GetComponent(int index) const {
  if (!HasComponent(index)) {
    throw EntityDoesNotHaveComponentException(
        std::string("Cannot get component '") + ComponentName(index) + "' from entity " +
            std::to_string(_creationIndex) + "!",
        "You should check if an entity has the component before getting it.");
  }
  return _components[index];
}

IComponent* Entity::NewComponent(int /*index*/, IComponent* fresh) {
  return _context->Own(fresh);
}

void Entity::ThrowDestroyedTwice() const {
  throw EntityIsNotEnabledException("Cannot destroy entity " + std::to_string(_creationIndex) + "!",
                                    "The entity has already been destroyed.");
}

void Entity::ThrowRetainedTwice() const {
  throw EntityIsAlreadyRetainedByOwnerException(
      "Entity " + std::to_string(_creationIndex) + " is already retained by this owner!",
      "The owner must release the entity before retaining it again.");
}

void Entity::ThrowNotRetained() const {
  throw EntityIsNotRetainedByOwnerException(
      "Entity " + std::to_string(_creationIndex) + " is not retained by this owner!",
      "An owner can only release an entity that it retains.");
}

// Reached from Release and ReleaseCounted once named and counted holds are both gone.
void Entity::Recycle() {
  _context->OnEntityReleased(*this);
}

}  // namespace kolo::ecs
