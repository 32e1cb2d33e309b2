#pragma once

#include <memory>

#include "engine/component.hpp"

namespace kolo::engine {
class Camera;
class SceneObject;
}  // namespace kolo::engine

namespace kolo {

class GameEntity;

/// Follows the ball, after all per-frame updates: horizontally it keeps the ball's centre
/// in the middle of the view, held within [minX, maxX] (level pixels); vertically it
/// pages by 12 x cameraHeight - 12 pixels (84 with the default 8 rows).
///
/// The ball is forgotten when its entity is destroyed (a new level makes a new one), so
/// the camera never reads a gone entity; until it is given another it stays where it is.
class KoloCamera final : public engine::Cloneable<KoloCamera> {
 public:
  KoloCamera() = default;
  /// A copy follows nothing.
  KoloCamera(const KoloCamera& other);

  /// Remembers `ball` when it has BallComponent; otherwise ignores it.
  void SetBall(GameEntity& ball);
  /// The horizontal limits in level pixels.
  void SetLimit(int minX, int maxX);
  /// The view size in tiles; the camera's half-height becomes height x 0.5 units.
  void SetCameraSize(int width, int height);

  GameEntity* ballEntity() const { return _ballEntity ? *_ballEntity : nullptr; }
  int minX() const { return _minX; }
  int maxX() const { return _maxX; }
  int cameraWidth() const { return _cameraWidth; }
  int cameraHeight() const { return _cameraHeight; }

  /// The view's left and top edges in level pixels for a ball centre (cx, cy).
  struct ViewOrigin {
    int left;
    int top;
  };
  ViewOrigin ViewFor(int cx, int cy) const;

  void Awake() override;
  void LateUpdate(float frameSeconds) override;

 private:
  // Shared with the ball's destroyed handler, which empties it.
  std::shared_ptr<GameEntity*> _ballEntity;
  engine::SceneObject* _transform = nullptr;
  engine::Camera* _camera = nullptr;
  int _cameraWidth = 11;
  int _cameraHeight = 8;
  int _minX = 0;
  int _maxX = 0;
};

}  // namespace kolo
