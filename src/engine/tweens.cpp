/*
 * Animates the y of scene objects and UI elements by storing start, target and clock for each
 * tween and writing a fresh value on each Tick. Targets are held by object id and looked up at
 * every step, so a tween whose object is gone drops out by itself. The start value is read when
 * the tween is added, and nothing is written until the next Tick.
 */
#include "engine/tweens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"

namespace kolo::engine {

// OutCirc is a quarter circle, fast at first and slow at the end: t = 0.5 gives sqrt(1 - 0.25),
// about 0.87.
float Tweens::Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::Linear:
      break;
  }
  return t;
}

TweenId Tweens::Add(std::uint64_t objectId, Property property, float from, float to, float seconds,
                    Ease ease, Loop loop) {
  const TweenId id = _nextId++;
  // Negative durations become 0 here, which leaves values below 0 free for Tick's removal mark.
  _tweens.push_back({id, objectId, property, from, to, std::max(seconds, 0.0f), 0.0f, ease, loop});
  return id;
}

TweenId Tweens::MoveLocalY(SceneObject& target, float to, float seconds, Ease ease, Loop loop) {
  return Add(target.id(), Property::LocalY, target.localPosition().y, to, seconds, ease, loop);
}

TweenId Tweens::MoveAnchoredY(RectTransform& target, float to, float seconds, Ease ease,
                              Loop loop) {
  return Add(target.object().id(), Property::AnchoredY, target.anchoredPosition().y, to, seconds,
             ease, loop);
}

void Tweens::Kill(TweenId id) {
  std::erase_if(_tweens, [id](const Tween& t) { return t.id == id; });
}

void Tweens::KillAll(std::uint64_t objectId) {
  std::erase_if(_tweens, [objectId](const Tween& t) { return t.objectId == objectId; });
}

bool Tweens::IsPlaying(TweenId id) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [id](const Tween& t) { return t.id == id; });
}

// For PingPong from 0 to 10 over 2 seconds, elapsed 3.5 gives t = 1.75: one full leg, 0.75 into
// the way back, mirrored to 0.25, so a linear ease yields 2.5.
float Tweens::ValueAt(const Tween& tween) {
  // Keeps the division below from meeting a zero duration.
  if (tween.seconds <= 0.0f) return tween.to;
  float t = tween.elapsed / tween.seconds;
  if (tween.loop == Loop::PingPong) {
    // Odd legs run the forward path backwards, so the way back retraces the way out.
    const float legs = std::floor(t);
    t -= legs;
    if (static_cast<long long>(legs) % 2 == 1) t = 1.0f - t;
  }
  return tween.from + (tween.to - tween.from) * Evaluate(tween.ease, t);
}

// Returns false when the object or its RectTransform is gone, which makes Tick drop the tween.
// Only y is replaced in a freshly read position, so x may be changed elsewhere meanwhile.
bool Tweens::Apply(const Tween& tween, float value) {
  SceneObject* object = _scene->FindById(tween.objectId);
  if (object == nullptr) return false;
  if (tween.property == Property::LocalY) {
    Vec2 p = object->localPosition();
    p.y = value;
    object->localPosition(p);
    return true;
  }
  auto* rect = object->GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  Vec2 p = rect->anchoredPosition();
  p.y = value;
  rect->anchoredPosition(p);
  return true;
}

void Tweens::Tick(float frameSeconds) {
  for (Tween& tween : _tweens) {
    tween.elapsed += frameSeconds;
    // The duration test matters, as fmod by zero gives NaN.
    if (tween.loop == Loop::PingPong && tween.seconds > 0.0f) {
      // Keep the clock within two legs so float precision holds up over hours.
      tween.elapsed = std::fmod(tween.elapsed, 2.0f * tween.seconds);
    }
    const bool finished = tween.loop == Loop::Once && tween.elapsed >= tween.seconds;
    // A finished tween writes the target itself, so a long last frame neither overshoots nor
    // leaves a rounding error.
    const float value = finished ? tween.to : ValueAt(tween);
    // Removal waits until after the loop, because erasing here would upset the iteration.
    if (!Apply(tween, value) || finished) tween.seconds = -1.0f;  // marks it for removal
  }
  std::erase_if(_tweens, [](const Tween& t) { return t.seconds < 0.0f; });
}

}  // namespace kolo::engine
