#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"

namespace kolo {

namespace engine {
class Text;
}

class HighScoreManager;

/// The high-score panel's text: rebuilt each time the panel becomes visible (detected
/// in the first LateUpdate after a frame in which it was hidden, before that frame is
/// drawn), and on Refresh.
class HighScoreView final : public engine::Cloneable<HighScoreView> {
 public:
  /// `manager` may be null (ten numbered blank lines); `text` is the widget written.
  HighScoreView(HighScoreManager* manager, engine::Text* text)
      : _highScoreManager(manager), _text(text) {}
  HighScoreView(const HighScoreView&) = default;

  /// Ten lines, i from 0 to 9: "{i}. Score {score} Level {level}\n" for each row there
  /// is, "{i}. \n" for the rest. Numbering starts at 0; the time is not shown.
  static std::string BuildText(const HighScoreManager* manager);

  /// Writes BuildText into the widget now.
  void Refresh();

  void LateUpdate(float frameSeconds) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  HighScoreManager* _highScoreManager;
  engine::Text* _text;
  std::uint64_t _lastShownFrame = 0;
};

}  // namespace kolo
