#pragma once

#include <filesystem>

namespace kolo {

/// The name of the player's data folder under $XDG_DATA_HOME: the game's id, so that it is
/// never the folder an install under ~/.local puts the game's own data in (share/kolo).
inline constexpr const char* kDataFolderName = "io.kolo.Kolo";
/// The name the player's folder had before, read on when it holds a saved game.
inline constexpr const char* kOldDataFolderName = "kolo";

/// The folder where the game keeps the player's data, from the environment:
/// $KOLO_DATA_DIR when set and not empty; else the folder kDataFolderName in
/// $XDG_DATA_HOME when that is an absolute path, else in $HOME/.local/share (the home
/// folder from the user database when HOME is unset or empty). Where that folder does not
/// exist yet and the old folder beside it (kOldDataFolderName) holds a preference file,
/// the old folder. Empty when none of these gives a folder. Nothing is created here.
std::filesystem::path DefaultDataFolder();

}  // namespace kolo
