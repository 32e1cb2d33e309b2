#pragma once

#include <stdexcept>
#include <string>

namespace kolo::ecs {

/// A programming error of a caller of the framework: the text is the message, a line
/// break, then a hint on how to avoid it.
class EcsException : public std::runtime_error {
 public:
  /// what() is "message\nhint" (only the message when the hint is empty).
  EcsException(const std::string& message, const std::string& hint)
      : std::runtime_error(hint.empty() ? message : message + "\n" + hint) {}
};

// What the framework throws, by the call that was wrong. A throwing call has changed
// nothing, except where its declaration says otherwise.

/// Add of a component to a filled slot.
class EntityAlreadyHasComponentException : public EcsException {
  using EcsException::EcsException;
};
/// Get or Remove of a component from an empty slot.
class EntityDoesNotHaveComponentException : public EcsException {
  using EcsException::EcsException;
};
/// A change of a destroyed entity, or its second Destroy.
class EntityIsNotEnabledException : public EcsException {
  using EcsException::EcsException;
};
/// Retain by a holder that retains the entity already.
class EntityIsAlreadyRetainedByOwnerException : public EcsException {
  using EcsException::EcsException;
};
/// Release by a holder that does not retain the entity.
class EntityIsNotRetainedByOwnerException : public EcsException {
  using EcsException::EcsException;
};
/// The single entity of a group with several members.
class GroupSingleEntityException : public EcsException {
  using EcsException::EcsException;
};
/// A second entity with an existing key in a primary entity index.
class EntityIndexException : public EcsException {
  using EcsException::EcsException;
};
/// A context of too many kinds, or a second entity index of one name.
class ContextException : public EcsException {
  using EcsException::EcsException;
};

}  // namespace kolo::ecs
