/*
 * Moves the camera after the ball. SetBall, SetLimit and SetCameraSize supply the inputs,
 * LateUpdate finds the ball's centre, and ViewFor turns that into the view's top left corner in
 * level pixels.
 */
#include "presentation/kolo_camera.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/scene_object.hpp"
#include "world/game_entity.hpp"

namespace kolo {

KoloCamera::KoloCamera(const KoloCamera& other)
    : Cloneable(other),
      _cameraWidth(other._cameraWidth),
      _cameraHeight(other._cameraHeight),
      _minX(other._minX),
      _maxX(other._maxX) {}

void KoloCamera::Awake() {
  _transform = &object();
  _camera = object().GetComponent<engine::Camera>();
}

void KoloCamera::SetBall(GameEntity& ball) {
  if (!ball.hasBall()) return;
  if (_ballEntity) *_ballEntity = nullptr;  // the old ball's handler now does nothing
  _ballEntity = std::make_shared<GameEntity*>(&ball);
  // The handler holds the shared cell and not the camera, so it stays valid even if the camera
  // goes before the ball.
  ball.OnDestroyed.Add([cell = _ballEntity](ecs::Entity&) { *cell = nullptr; });
}

void KoloCamera::SetLimit(int minX, int maxX) {
  _minX = minX;
  _maxX = maxX;
}

void KoloCamera::SetCameraSize(int width, int height) {
  _cameraWidth = width;
  _cameraHeight = height;
  if (_camera != nullptr) _camera->orthographicSize(static_cast<float>(height) * 0.5f);
}

KoloCamera::ViewOrigin KoloCamera::ViewFor(int cx, int cy) const {
  int left = cx - ((12 * _cameraWidth) >> 1);
  // With 11 tiles the view is 132 pixels wide. For limits 0 to 600, a centre at 200 gives left
  // 134, one at 50 gives -16 and is held at 0, and one at 590 gives 524 and is held at 468.
  if (left > _minX) {
    left = std::min(left, _maxX - 12 * _cameraWidth);
  } else {
    left = _minX;
  }
  const int page = 12 * _cameraHeight - 12;
  // With 8 rows a page is 84 pixels: cy 95 gives top 0 and cy 96 gives top 84. The view is 96
  // high, so neighbouring pages share one 12-pixel row. A height of 1 makes the page 0, which the
  // test keeps out of the division.
  const int top = page > 0 ? ((cy - 12) / page) * page : 0;
  return {left, top};
}

void KoloCamera::LateUpdate(float) {
  GameEntity* ball = ballEntity();
  if (ball == nullptr || !ball->hasBall() || !ball->hasPosition()) return;
  const int half = ball->ball()->value == BallForm::LargeBall ? 8 : 6;
  const ViewOrigin view = ViewFor(ball->position()->x + half, ball->position()->y + half);
  const float x = static_cast<float>(view.left + 6 * _cameraWidth) / 12.0f;
  // Level y grows downwards and world y upwards, hence the minus sign. Adding 6 pixels per tile
  // goes from the view's edge to its middle: top 0 with 8 rows gives y -4.
  const float y = -static_cast<float>(view.top + 6 * _cameraHeight) / 12.0f;
  _transform->position({x, y});
}

}  // namespace kolo
