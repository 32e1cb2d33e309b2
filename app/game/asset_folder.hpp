#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kolo::app {

/// Where kolo may find its assets, in the order it looks.
struct AssetSearch {
  /// --assets DIR.
  std::optional<std::filesystem::path> option;
  /// $KOLO_ASSETS (or, for older scripts, $KOLO_ASSETS_DIR); empty: unset.
  std::filesystem::path environment;
  /// The source tree's assets, used only by a program that runs from its build tree.
  std::filesystem::path buildTreeAssets;
  std::filesystem::path buildTree;
  /// The running program; share/kolo beside its bin/ folder holds an installed game's
  /// assets.
  std::filesystem::path executable;
};

/// The assets folder: --assets, else $KOLO_ASSETS, else the build tree's (for a program
/// inside the build tree), else ../share/kolo from the program's folder, the first that
/// holds the game's levels ("Level/"). A folder named by --assets or $KOLO_ASSETS must be
/// one: nullopt with `error` set to one line otherwise, as when none is found.
std::optional<std::filesystem::path> FindAssets(const AssetSearch& search, std::string& error);

/// The search of this program: its environment, its build tree and /proc/self/exe.
AssetSearch ThisProgramsAssetSearch(std::optional<std::filesystem::path> option);

}  // namespace kolo::app
