#pragma once

#include "engine/component.hpp"

namespace kolo {

/// Brings the advertising network's run time up early, when created: the first
/// `LocalAdNetwork` in the scene is initialised unless it already is. With none in the
/// scene yet it does nothing; the network then comes up on its first use.
class AdsSdkInitializer final : public engine::Cloneable<AdsSdkInitializer> {
 public:
  void Awake() override;
};

}  // namespace kolo
