#pragma once

#include "presentation/scene_entity_view_listener.hpp"
#include "world/listeners.hpp"

namespace kolo::engine {
class Text;
}

namespace kolo {

/// The display's score: plain decimal digits, a leading minus when negative, no grouping.
class ScoreTextListener final
    : public engine::Cloneable<ScoreTextListener, SceneEntityViewListener>,
      public IScoreListener {
 public:
  ScoreTextListener() = default;
  ScoreTextListener(const ScoreTextListener& other) = default;

  void text(engine::Text* value) { _text = value; }

  void OnScore(GameEntity& entity, int value) override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnLink() override;

 private:
  engine::Text* _text = nullptr;
};

}  // namespace kolo
