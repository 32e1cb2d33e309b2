#pragma once

#include <filesystem>

namespace kolo {

/// The folder where the game keeps the player's data, from the environment:
/// $KOLO_DATA_DIR when set and not empty; else $XDG_DATA_HOME/kolo when that is an
/// absolute path; else $HOME/.local/share/kolo (the home folder from the user database
/// when HOME is unset or empty). Empty when none of these gives a folder. The folder is
/// not created here.
std::filesystem::path DefaultDataFolder();

}  // namespace kolo
