#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "world/ecs/component.hpp"

namespace kolo::ecs {

/// Which entities belong to a group: those holding every component of allOf, at least one
/// of anyOf (when anyOf is not empty) and none of noneOf. Two matchers over the same
/// indices are equal, whatever the order the indices were given in.
class Matcher {
 public:
  /// Matches every entity (no condition).
  Matcher() = default;

  // Built from component indices, each in [0, kMaxComponents) (std::out_of_range
  // otherwise); an index given twice counts once.
  static Matcher AllOf(std::initializer_list<int> indices);
  static Matcher AnyOf(std::initializer_list<int> indices);
  /// Merges the indices of the given matchers (their allOf and anyOf alike; their noneOf
  /// is not taken over) and the first component names set among them.
  static Matcher AllOf(std::initializer_list<const Matcher*> matchers);
  static Matcher AnyOf(std::initializer_list<const Matcher*> matchers);
  /// Adds `indices` to noneOf; returns this matcher.
  Matcher& NoneOf(std::initializer_list<int> indices);

  /// Whether an entity whose filled slots are `componentMask` (Entity::componentMask)
  /// belongs to the group of this matcher.
  bool Matches(uint64_t componentMask) const {
    return (componentMask & allOfMask) == allOfMask &&
           (anyOfMask == 0 || (componentMask & anyOfMask) != 0) &&
           (componentMask & noneOfMask) == 0;
  }

  /// Every index the matcher names, ascending.
  std::vector<int> indices() const;

  /// Equal when the three index sets are; the names play no part.
  bool operator==(const Matcher& other) const {
    return allOfMask == other.allOfMask && anyOfMask == other.anyOfMask &&
           noneOfMask == other.noneOfMask;
  }

  /// Printable form, e.g. "AllOf(Position, View)", using componentNames when set.
  std::string ToString() const;

  // The index sets, bit i for index i. A group's matcher must not change once the group
  // is made.
  uint64_t allOfMask = 0;
  uint64_t anyOfMask = 0;
  uint64_t noneOfMask = 0;
  /// Names to print the indices with; may stay empty.
  const std::vector<std::string>* componentNames = nullptr;
};

/// The mask bit of component `index`, which must lie in [0, kMaxComponents).
inline uint64_t ComponentBit(int index) {
  return uint64_t{1} << index;
}

}  // namespace kolo::ecs
