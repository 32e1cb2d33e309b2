#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace kolo::engine {
class Text;
}

namespace kolo {

/// The one-line caption over the game. Show sets the text, shows the overlay and cancels
/// any pending close; a positive time closes it that many seconds later, zero or less
/// keeps it up until the next Show or Close.
class GameOverlay final : public engine::Cloneable<GameOverlay> {
 public:
  GameOverlay() = default;
  GameOverlay(const GameOverlay& other) : Cloneable(other), _text(other._text) {}

  void text(engine::Text* value) { _text = value; }
  engine::Text* text() const { return _text; }

  void Show(const std::string& text, float time);
  /// Empties the text and hides the overlay.
  void Close();
  /// Shown, with or without a pending close.
  bool shown() const;

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine CloseAfter(float seconds, std::uint64_t showNumber);

  engine::Text* _text = nullptr;
  // Each Show gets a number; a timer closes only the caption it was started for.
  std::uint64_t _showNumber = 0;
};

}  // namespace kolo
