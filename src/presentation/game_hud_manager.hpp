#pragma once

#include "engine/component.hpp"

namespace kolo {

class BonusRemainListener;
class LifeRemainListener;
class RingRemainListener;
class ScoreTextListener;

/// Holds the display's four listeners (in the scene, not on a view template), which the
/// local player's view links to the ball at every level start.
class GameHUDManager final : public engine::Cloneable<GameHUDManager> {
 public:
  GameHUDManager() = default;
  GameHUDManager(const GameHUDManager& other) = default;

  // The getters take the field names without the underscore: the type names are taken.
  kolo::RingRemainListener* ringRemainListener() const { return _ringRemainListener; }
  kolo::LifeRemainListener* lifeRemainListener() const { return _lifeRemainListener; }
  kolo::ScoreTextListener* scoreTextListener() const { return _scoreTextListener; }
  kolo::BonusRemainListener* bonusRemainListener() const { return _bonusRemainListener; }

  /// Sets the four listeners (not owned; any may be nullptr).
  void SetListeners(kolo::LifeRemainListener* life, kolo::RingRemainListener* rings,
                    kolo::ScoreTextListener* score, kolo::BonusRemainListener* bonus);

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  kolo::RingRemainListener* _ringRemainListener = nullptr;
  kolo::LifeRemainListener* _lifeRemainListener = nullptr;
  kolo::ScoreTextListener* _scoreTextListener = nullptr;
  kolo::BonusRemainListener* _bonusRemainListener = nullptr;
};

}  // namespace kolo
