#pragma once

#include <filesystem>

namespace kolo::engine {

/// The user's data folder of the game: $KOLO_DATA_DIR when set and not empty, else
/// $XDG_DATA_HOME/kolo, else $HOME/.local/share/kolo, else ./kolo-data. Read from the
/// environment on every call; the folder is created when missing (a failure to create
/// it is left to the first writer to report).
std::filesystem::path DataFolder();

}  // namespace kolo::engine
