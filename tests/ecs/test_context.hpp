/*
 * Gives the ECS tests a small context with three component kinds and a helper that creates
 * components.
 */
#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "world/ecs/context.hpp"

namespace kolo::ecs::testing {

struct A : IComponent {
  int value = 0;
};
struct B : IComponent {
  int value = 0;
};
struct C : IComponent {};

// Each index is the component's position in the lists MakeContext passes, so both must change
// together.
inline constexpr int kA = 0;
inline constexpr int kB = 1;
inline constexpr int kC = 2;

/// A three-component context for exercising the framework on its own.
inline std::unique_ptr<Context> MakeContext() {
  ContextInfo info{
      "Test",
      {"A", "B", "C"},
      {std::type_index(typeid(A)), std::type_index(typeid(B)), std::type_index(typeid(C))}};
  return std::make_unique<Context>(3, 0, std::move(info),
                                   [] { return std::make_unique<Entity>(); });
}

template <class T>
T* Make(Entity& e, int index, int value = 0) {
  T* c = e.CreateComponent<T>(index);
  // C has no value member, so for it the assignment is compiled out.
  if constexpr (requires { c->value; }) c->value = value;
  return c;
}

}  // namespace kolo::ecs::testing
