/*
 * Reads a recorded run in one pass over its lines: header lines and revives are picked out, and
 * the rest goes to InputScript. Each such line is parsed alone first, which gives the running step
 * count and errors under the record's own line number. The gathered lines are then parsed together
 * into the script that is kept. StepLine makes the text of one step in the form Parse reads back.
 */
#include "replay_file.hpp"

#include "store/line_text.hpp"

namespace kolo::sim {

namespace {

// The prefixes end in a space and lines are trimmed first, so a bare "# level" does not match; it
// passes as a comment and the header counts as incomplete.
constexpr std::string_view kLevel = "# level ";
constexpr std::string_view kSave = "# save ";
constexpr std::string_view kRevive = "# revive";

std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

std::filesystem::path Beside(const std::filesystem::path& record, std::string_view path) {
  std::filesystem::path p{std::string(path)};
  return p.is_absolute() ? p : record.parent_path() / p;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text,
                                            const std::filesystem::path& recordPath,
                                            std::string& error) {
  ReplayFile replay;
  bool haveLevel = false;
  bool haveSave = false;
  std::string steps;
  std::size_t number = 0;
  uint64_t stepsSoFar = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimEnd(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    const std::string where = "record line " + std::to_string(number) + ": ";
    if (number == 1) {
      if (line != kMagic) {
        error =
            where + "expected \"" + std::string(kMagic) + "\", got \"" + QuoteForLine(line) + "\"";
        return std::nullopt;
      }
      continue;
    }
    if (line.rfind(kLevel, 0) == 0 && !haveLevel) {
      replay.levelPath = Beside(recordPath, line.substr(kLevel.size()));
      haveLevel = true;
    } else if (line.rfind(kSave, 0) == 0 && !haveSave) {
      const std::string_view save = line.substr(kSave.size());
      // "none" is a reserved word here: a file of that name has to be written as "./none".
      if (save != "none") replay.savePath = Beside(recordPath, save);
      haveSave = true;
    } else if (line == kRevive) {
      // After "R 40" and "." a revive is stored as 41; a second one straight after it stores 41
      // again.
      replay.revives.push_back(stepsSoFar);
    } else {
      // One line at a time, so that a revive knows how many steps came before it.
      std::optional<InputScript> one = InputScript::Parse(line, error);
      if (!one) {
        // The script reader counts its own one line.
        error = where + error.substr(error.find(": ") + 2);
        return std::nullopt;
      }
      stepsSoFar += one->totalSteps();
      // Checked after each line, so the sum cannot wrap: it is at most the limit before a line
      // adds its own steps, themselves at most the limit.
      if (stepsSoFar > InputScript::kMaxTotalSteps) {
        error = where + "the record holds more steps than a run may take";
        return std::nullopt;
      }
      steps.append(line).push_back('\n');
    }
  }
  if (number == 0) {
    error = "record line 1: the file is empty";
    return std::nullopt;
  }
  if (!haveLevel || !haveSave) {
    error = std::string("the record's header names no ") + (haveLevel ? "save" : "level") +
            " (\"# level FILE\", \"# save FILE|none\")";
    return std::nullopt;
  }
  std::optional<InputScript> script = InputScript::Parse(steps, error);
  if (!script) return std::nullopt;  // checked line by line above; kept for safety
  replay.script = std::move(*script);
  return replay;
}

std::string ReplayFile::StepLine(const HeldKeys& keys) {
  std::string line;
  if (keys.up) line += 'U';
  if (keys.down) line += 'D';
  if (keys.left) line += 'L';
  if (keys.right) line += 'R';
  return line.empty() ? "." : line;
}

}  // namespace kolo::sim
