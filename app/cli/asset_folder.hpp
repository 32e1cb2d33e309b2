#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kolo::cli {

/// Where kolo and kolo-level find the game's assets, in the order they look.
struct AssetSearch {
  /// --assets DIR.
  std::optional<std::filesystem::path> option;
  /// $KOLO_ASSETS (or, for older scripts, $KOLO_ASSETS_DIR); empty: unset.
  std::filesystem::path environment;
  /// The running program, and the way from its folder to the assets: an installed
  /// program's data folder relative to its bin/ folder (in the build tree, a link to the
  /// source tree's assets waits at the same place beside the programs).
  std::filesystem::path executable;
  std::filesystem::path fromProgram;
};

/// The assets folder: --assets, else $KOLO_ASSETS, else `fromProgram` from the program's
/// folder, the first that holds the game's levels ("Level/"). A folder named by --assets
/// or $KOLO_ASSETS must be one: nullopt with `error` set to one line otherwise, as when
/// none is found.
std::optional<std::filesystem::path> FindAssets(const AssetSearch& search, std::string& error);

/// The way from an installed program's folder to the game's data, as this build was
/// configured ("../share/kolo" by default).
const char* AssetsFromProgram();

/// The search of this program: its environment, /proc/self/exe and the way from the
/// installed bin/ to the installed data folder that the build was configured with.
AssetSearch ThisProgramsAssetSearch(std::optional<std::filesystem::path> option);

}  // namespace kolo::cli
