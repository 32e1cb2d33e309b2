#pragma once

#include <filesystem>
#include <string>

namespace kolo {

/// The name of the player's data folder under $XDG_DATA_HOME: the game's id, so that it is
/// never the folder an install under ~/.local puts the game's own data in (share/kolo).
inline constexpr const char* kDataFolderName = "io.kolo.Kolo";
/// The name the player's folder had before: its files are copied from it (see
/// CarryOverOldDataFolder), and it is read on where they could not be.
inline constexpr const char* kOldDataFolderName = "kolo";

/// The folder where the game keeps the player's data, from the environment:
/// $KOLO_DATA_DIR when set and not empty; else the folder kDataFolderName in
/// $XDG_DATA_HOME when that is an absolute path, else in $HOME/.local/share (the home
/// folder from the user database when HOME is unset or empty). Where that folder does not
/// exist yet and the old folder beside it (kOldDataFolderName) holds a preference file,
/// the old folder. Empty when none of these gives a folder. Nothing is created here.
std::filesystem::path DefaultDataFolder();

/// Where DefaultDataFolder gives the old folder (no $KOLO_DATA_DIR, no folder of the new
/// name, a saved game in the old one), copies the player's files of the old folder (the
/// saved game, scores and settings, a store file set aside, the logs, the analytics
/// events, controls.json and gamecontrollerdb.txt; nothing else, so never the game's own
/// data an install put there) into a folder of the new name, which DefaultDataFolder gives
/// from then on. Each file goes through the store's steps (a temporary file, synced, its
/// size checked, renamed), in a folder beside the new one that is synced and renamed to it
/// whole, so the new folder exists only with every file in it. The old files are only
/// read, never moved or removed. The old folder is locked meanwhile (DataFolderLock):
/// while another game plays on it nothing is copied. Returns one line for the log: what was
/// copied, or why nothing was (the game then plays on the old folder as before, and tries
/// again at its next start); empty when there was nothing to copy.
std::string CarryOverOldDataFolder();

}  // namespace kolo
