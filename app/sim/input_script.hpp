#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolo::sim {

/// The keys held during one step.
struct HeldKeys {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;

  bool operator==(const HeldKeys&) const = default;
};

/// A script of held keys, one instruction a line: a key set and an optional repeat count
/// ("R 40", "UR", ". 30", "-"). Keys are U, D, L, R in any order; "." and "-" hold
/// nothing. `#` starts a comment; blank lines are skipped. Kept run-length encoded, so a
/// large repeat count costs no memory.
class InputScript {
 public:
  struct Run {
    HeldKeys keys;
    uint64_t steps;
  };

  /// Largest repeat count of one line.
  static constexpr uint64_t kMaxRepeat = 1'000'000'000;
  /// Largest number of steps of the whole script, the most a run may take.
  static constexpr uint64_t kMaxTotalSteps = 1'000'000'000;

  /// The script of `text`, or nullopt with `error` set to one line naming the 1-based line
  /// number and the fault ("line 3: unknown key 'X' in \"UX\""). What the error quotes of
  /// the text is cut after 80 bytes and escaped, so the error is always one short line.
  /// A script whose lines add up to more than `kMaxTotalSteps` is refused at the line
  /// that passes it.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);

  /// Number of steps the script holds.
  uint64_t totalSteps() const { return _totalSteps; }
  const std::vector<Run>& runs() const { return _runs; }

  /// Walks the script one step at a time; past the end every step holds nothing.
  class Cursor {
   public:
    explicit Cursor(const InputScript& script) : _script(&script) {}
    HeldKeys Next();

   private:
    const InputScript* _script;
    std::size_t _run = 0;
    uint64_t _usedInRun = 0;
  };

 private:
  std::vector<Run> _runs;
  uint64_t _totalSteps = 0;
};

}  // namespace kolo::sim
