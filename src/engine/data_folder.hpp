#pragma once

#include <filesystem>

namespace kolo::engine {

/// The user's data folder of the game, the one the preference store uses
/// (kolo::DefaultDataFolder), else ./kolo-data when the environment names none. Read from
/// the environment on every call; the folder is created when missing (a failure to create
/// it is left to the first writer to report).
std::filesystem::path DataFolder();

}  // namespace kolo::engine
