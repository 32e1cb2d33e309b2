#pragma once

#include "engine/component.hpp"
#include "session/input_latch.hpp"

namespace kolo {

/// The held-direction latch of the running game, fed by the game screen's keys and by
/// the four direction actions (arrow keys, their bindings, pads). A flag set at any time
/// between two fixed steps is seen by the next step, which clears all four (through
/// `CleanUp`, called by the session).
///
/// Each frame every held direction action sets its flag; nothing here ever clears one.
class InputController : public engine::Cloneable<InputController> {
 public:
  InputController() = default;
  InputController(const InputController&) = default;

  bool IsMoveUpInput() const { return _latch.IsMoveUpInput; }
  bool IsMoveDownInput() const { return _latch.IsMoveDownInput; }
  bool IsMoveRightInput() const { return _latch.IsMoveRightInput; }
  bool IsMoveLeftInput() const { return _latch.IsMoveLeftInput; }

  void SetMoveUpInput() { _latch.IsMoveUpInput = true; }
  void SetMoveDownInput() { _latch.IsMoveDownInput = true; }
  void SetMoveRightInput() { _latch.IsMoveRightInput = true; }
  void SetMoveLeftInput() { _latch.IsMoveLeftInput = true; }

  /// Clears all four flags.
  void CleanUp() { _latch.CleanUp(); }

  /// The latch itself, which the game session reads and clears at every step. Lives as
  /// long as this component.
  InputLatch& latch() { return _latch; }

  void Update(float frameSeconds) override;

 private:
  InputLatch _latch;
};

}  // namespace kolo
