#pragma once

#include <cstdint>

namespace kolo::ecs {

/// Most component kinds a context can hold: an entity's kinds fit one 64-bit mask.
inline constexpr int kMaxComponents = 64;

/// Base of every component. Component objects are owned by their context and recycled
/// per component index; a component object must not be kept across a later change of
/// the slot that held it.
struct IComponent {
  virtual ~IComponent() = default;
};

}  // namespace kolo::ecs
