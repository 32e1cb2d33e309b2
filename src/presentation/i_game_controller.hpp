#pragma once

namespace kolo {

/// What the views need of the scene's game controller: the end of a level. The game
/// controller (a layer above) implements it; GameOverListener finds it in the scene as a
/// component implementing this interface.
class IGameController {
 public:
  virtual ~IGameController() = default;
  /// The level was left through the open exit with this score.
  virtual void GamePassed(int score) = 0;
  /// The countdown after the last death ran out, with this score.
  virtual void GameOver(int score) = 0;
};

}  // namespace kolo
