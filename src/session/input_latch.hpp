#pragma once

namespace kolo {

/// The four direction inputs, latched between steps: a press that comes and goes
/// between two steps is still seen by the next step, and by that step only.
struct InputLatch {
  bool IsMoveUpInput = false;
  bool IsMoveDownInput = false;
  bool IsMoveRightInput = false;
  bool IsMoveLeftInput = false;

  /// Clears all four, once a step has taken them.
  void CleanUp() { IsMoveUpInput = IsMoveDownInput = IsMoveRightInput = IsMoveLeftInput = false; }
};

}  // namespace kolo
