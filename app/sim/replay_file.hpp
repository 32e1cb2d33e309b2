#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input_script.hpp"

namespace kolo::sim {

/// A recorded run of one level: the input script of kolo-sim (one fixed step a line)
/// behind a header that names where the run started.
///
///     # kolo record 1
///     # level /path/to/Level/level_3.json
///     # save run.txt.save.json        (or "# save none": the level from its start)
///     R
///     UR
///     # revive                        (the revive came before the next step)
///     .
///
/// Paths in the header that are not absolute are relative to the record's own folder.
/// Every header line and "# revive" is a comment to the plain script reader, so the file
/// is also a valid --inputs script.
struct ReplayFile {
  static constexpr std::string_view kMagic = "# kolo record 1";

  std::filesystem::path levelPath;
  /// The saved-game record the level was started with; absent: none.
  std::optional<std::filesystem::path> savePath;
  InputScript script;
  /// Revives, each as the number of steps run before it (ascending; repeats allowed).
  std::vector<std::uint64_t> revives;

  /// Reads the record in `text`, read from the file `recordPath`. nullopt with `error`
  /// set to one line (naming the line number) when the header is missing or incomplete,
  /// or a step line is not in the script's format.
  static std::optional<ReplayFile> Parse(std::string_view text,
                                         const std::filesystem::path& recordPath,
                                         std::string& error);

  /// The step line of `keys` ("." for none, else the keys in the order U, D, L, R).
  static std::string StepLine(const HeldKeys& keys);
};

}  // namespace kolo::sim
