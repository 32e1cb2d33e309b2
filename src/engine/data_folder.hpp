#pragma once

#include <filesystem>
#include <optional>

namespace kolo::engine {

/// The user's data folder of the game: `chosen` when given (a --data-dir option), else
/// the folder the environment names (kolo::DefaultDataFolder: $KOLO_DATA_DIR, then the
/// XDG and home folders), else ./kolo-data. Created when missing (a failure to create it
/// is left to the first writer to report). A program calls it once at its start and
/// hands the result to whatever keeps files there: nothing reads the environment for it
/// later.
std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& chosen = std::nullopt);

}  // namespace kolo::engine
