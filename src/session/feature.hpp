#pragma once

#include <string_view>

#include "world/ecs/systems.hpp"

namespace kolo {

/// The game's system list, base of every group of systems. The name is not kept.
class Feature : public ecs::Systems {
 public:
  Feature() = default;
  explicit Feature(std::string_view /*name*/) {}
};

}  // namespace kolo
