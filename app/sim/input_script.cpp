/*
 * Turns a text script into runs of held keys and plays them back one step at a time. Parse cuts
 * the text into lines, drops what follows a '#', and reads each remaining line as keys with an
 * optional repeat count. It stops at the first fault and reports it with its line number, so a
 * caller gets either the whole script or none of it. A Cursor then walks the runs through Next.
 */
#include "input_script.hpp"

#include <charconv>

#include "store/line_text.hpp"

namespace kolo::sim {

namespace {

bool IsBlank(char c) {
  // A carriage return counts as blank, so files with Windows line ends parse alike. The newline is
  // absent because Parse has already split on it.
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits a line (comment already cut off) into its blank-separated words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i]))
      ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
      ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Letters add up, so "UR" holds both keys, and repeated or opposite letters are accepted. The
// marks for no key count only as the whole word: ".U" is a fault. Keys read before a bad letter
// stay set, but Parse then drops the run.
bool ParseKeys(std::string_view word, HeldKeys& keys, std::string& fault) {
  if (word == "." || word == "-") return true;
  for (char c : word) {
    switch (c) {
      case 'U':
        keys.up = true;
        break;
      case 'D':
        keys.down = true;
        break;
      case 'L':
        keys.left = true;
        break;
      case 'R':
        keys.right = true;
        break;
      default:
        fault = "unknown key '" + QuoteForLine(std::string_view(&c, 1)) + "' in \"" +
                QuoteForLine(word) + "\" (keys are U, D, L, R; '.' or '-' for none)";
        return false;
    }
  }
  return true;
}

bool ParseCount(std::string_view word, uint64_t& count, std::string& fault) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Each test stops a different input: ec catches non-numbers such as "-1" and values too large
  // for 64 bits, the end test catches trailing characters as in "12x", and the range test catches
  // 0. The count is left unchanged on failure.
  if (ec != std::errc() || end != word.data() + word.size() || value < 1 ||
      value > InputScript::kMaxRepeat) {
    fault = "repeat count \"" + QuoteForLine(word) + "\" is not a whole number from 1 to " +
            std::to_string(InputScript::kMaxRepeat);
    return false;
  }
  count = value;
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  // The bound is inclusive so that the last line is read even when empty; pos then becomes size +
  // 1 and ends the loop. Empty text thus gives a valid script without runs.
  while (pos <= text.size()) {
    const std::size_t newline = text.find('\n', pos);
    std::string_view line = text.substr(
        pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
    pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    std::string fault;
    // One step is the default when no count is given: "R" holds right for one step, "R 30" for
    // thirty.
    Run run{HeldKeys{}, 1};
    if (words.size() > 2) {
      fault = "expected keys and an optional repeat count, found " + std::to_string(words.size()) +
              " words";
    } else if (ParseKeys(words[0], run.keys, fault) && words.size() == 2) {
      // The result can be ignored, because a failure also fills fault, which is tested next.
      ParseCount(words[1], run.steps, fault);
    }
    if (!fault.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + fault;
      return std::nullopt;
    }
    // Both terms are at most 10^9, so the sum cannot overflow before it is checked.
    if (run.steps > kMaxTotalSteps - script._totalSteps) {
      error = "line " + std::to_string(lineNumber) + ": the script holds more than " +
              std::to_string(kMaxTotalSteps) + " steps";
      return std::nullopt;
    }
    script._runs.push_back(run);
    // Added only after the check, so the total never passes kMaxTotalSteps and the subtraction in
    // that check cannot wrap.
    script._totalSteps += run.steps;
  }
  return script;
}

// Returns the keys for one step and advances. For the runs "R 2" and "L 1" the calls give R, R, L,
// and after that no keys, however often it is called.
HeldKeys InputScript::Cursor::Next() {
  const std::vector<Run>& runs = _script->_runs;
  while (_run < runs.size() && _usedInRun >= runs[_run].steps) {
    ++_run;
    _usedInRun = 0;
  }
  if (_run >= runs.size()) return HeldKeys{};
  ++_usedInRun;
  return runs[_run].keys;
}

}  // namespace kolo::sim
