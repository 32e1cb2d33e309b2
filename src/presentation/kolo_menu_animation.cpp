/*
 * Starts an endless back-and-forth tween on the object's RectTransform, which Awake must have
 * found before Start runs; without one nothing moves.
 */
#include "presentation/kolo_menu_animation.hpp"

#include <random>

#include "engine/engine.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_object.hpp"

namespace kolo {

void KoloMenuAnimation::Awake() {
  _rectTransform = object().GetComponent<engine::RectTransform>();
}

void KoloMenuAnimation::Start() {
  if (_rectTransform == nullptr) return;
  const int offset =
      _random ? _random(300, 499) : std::uniform_int_distribution<int>(300, 499)(engine().random());
  // Relative to the position at Start: y -50 with offset 300 gives target 250.
  _target = _rectTransform->anchoredPosition().y + static_cast<float>(offset);
  _tween = engine().tweens().MoveAnchoredY(*_rectTransform, _target, 1.0f, engine::Ease::OutCirc,
                                           engine::Loop::PingPong);
}

}  // namespace kolo
