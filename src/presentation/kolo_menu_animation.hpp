#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/tweens.hpp"

namespace kolo::engine {
class RectTransform;
}

namespace kolo {

/// Moves its user-interface element up and down without end: before the first frame it
/// tweens the anchored y to its value plus a random whole 300..499 over one second, with
/// the out-circular curve, back and forth.
class KoloMenuAnimation final : public engine::Cloneable<KoloMenuAnimation> {
 public:
  /// Gives a whole number from lo to hi inclusive.
  using RandomRange = std::function<int(int lo, int hi)>;

  KoloMenuAnimation() = default;
  KoloMenuAnimation(const KoloMenuAnimation& other) : Cloneable(other), _random(other._random) {}

  /// Replaces the random source (tests); the default is the engine's (seeded headless).
  void random(RandomRange value) { _random = std::move(value); }
  engine::TweenId tween() const { return _tween; }
  float target() const { return _target; }

  void Awake() override;
  void Start() override;

 private:
  engine::RectTransform* _rectTransform = nullptr;
  RandomRange _random;
  engine::TweenId _tween = 0;
  float _target = 0.0f;
};

}  // namespace kolo
