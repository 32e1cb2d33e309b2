#pragma once

#include <cstdint>
#include <vector>

namespace kolo::engine {

class RectTransform;
class Scene;
class SceneObject;

/// Easing curves: the share of the way covered at a share of the time.
enum class Ease { Linear, OutCirc };
/// Once: stop at the target. PingPong: back to the start along the same path, and on
/// again, without end.
enum class Loop { Once, PingPong };

/// Handle of a tween; 0 is none.
using TweenId = std::uint64_t;

/// Moves one number of a scene object over game time; owned by the engine and advanced
/// once a frame after the timed sequences. A tween dies with its object (or with the
/// RectTransform's object), when killed, or, with Loop::Once, when it reaches the target.
class Tweens {
 public:
  explicit Tweens(Scene& scene) : _scene(&scene) {}

  /// Moves the object's local y from its value now to `to` over `seconds`.
  TweenId MoveLocalY(SceneObject& target, float to, float seconds, Ease ease,
                     Loop loop = Loop::Once);
  /// Moves the element's anchored y from its value now to `to` over `seconds`.
  TweenId MoveAnchoredY(RectTransform& target, float to, float seconds, Ease ease,
                        Loop loop = Loop::Once);

  void Kill(TweenId id);
  void KillAll(std::uint64_t objectId);
  bool IsPlaying(TweenId id) const;
  std::size_t playingCount() const { return _tweens.size(); }

  /// The eased share of the way at share t of the time (t clamped to 0..1).
  static float Evaluate(Ease ease, float t);

 private:
  friend class Engine;

  // Frame step: advances every tween by the frame time.
  void Tick(float frameSeconds);

  enum class Property { LocalY, AnchoredY };
  struct Tween {
    TweenId id;
    std::uint64_t objectId;
    Property property;
    float from, to, seconds, elapsed;
    Ease ease;
    Loop loop;
  };

  TweenId Add(std::uint64_t objectId, Property property, float from, float to, float seconds,
              Ease ease, Loop loop);
  static float ValueAt(const Tween& tween);
  bool Apply(const Tween& tween, float value);

  Scene* _scene;
  std::vector<Tween> _tweens;
  TweenId _nextId = 1;
};

}  // namespace kolo::engine
