#pragma once

#include <stdexcept>
#include <string>

namespace kolo::ecs {

/// A programming error of a caller of the framework: the text is the message, a line
/// break, then a hint on how to avoid it.
class EcsException : public std::runtime_error {
 public:
  EcsException(const std::string& message, const std::string& hint)
      : std::runtime_error(hint.empty() ? message : message + "\n" + hint) {}
};

class EntityAlreadyHasComponentException : public EcsException {
  using EcsException::EcsException;
};
class EntityDoesNotHaveComponentException : public EcsException {
  using EcsException::EcsException;
};
class EntityIsNotEnabledException : public EcsException {
  using EcsException::EcsException;
};
class EntityIsAlreadyRetainedByOwnerException : public EcsException {
  using EcsException::EcsException;
};
class EntityIsNotRetainedByOwnerException : public EcsException {
  using EcsException::EcsException;
};
class GroupSingleEntityException : public EcsException {
  using EcsException::EcsException;
};
class EntityIndexException : public EcsException {
  using EcsException::EcsException;
};
class ContextException : public EcsException {
  using EcsException::EcsException;
};

}  // namespace kolo::ecs
