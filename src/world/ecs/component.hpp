#pragma once

#include <cstdint>
#include <vector>

namespace kolo::ecs {

/// push_back with the growth out of line: the paths that run on every change stay short
/// enough to keep their callers free of register saves.
template <class T>
[[gnu::noinline]] void PushBackGrowing(std::vector<T>& vector, T value) {
  vector.push_back(value);
}
template <class T>
inline void PushBack(std::vector<T>& vector, T value) {
  if (vector.size() == vector.capacity()) [[unlikely]] {
    PushBackGrowing(vector, value);
    return;
  }
  vector.push_back(value);
}

/// Most component kinds a context can hold: an entity's kinds fit one 64-bit mask.
inline constexpr int kMaxComponents = 64;

/// Base of every component. Component objects are owned by their context and recycled
/// per component index; a component object must not be kept across a later change of
/// the slot that held it.
struct IComponent {
  virtual ~IComponent() = default;
};

}  // namespace kolo::ecs
