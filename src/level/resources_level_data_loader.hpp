#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_data_loader.hpp"

namespace kolo {

/// Loads level files from the assets folder by resource path: with the sub-path "Level",
/// LoadLevel("level_1") reads "<assetsRoot>/Level/level_1.json". Each load reads the file
/// afresh, so a level never starts with spikes that an earlier game moved.
class ResourcesLevelDataLoader final : public ILevelDataLoader {
 public:
  /// Files larger than this are refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  /// @param assetsRoot the folder that holds the assets ("assets" of the repository).
  /// @param subPath folder of the levels inside it; none or empty puts the level name at
  ///        the root of the assets.
  ResourcesLevelDataLoader(std::filesystem::path assetsRoot, std::optional<std::string> subPath);

  /// The record of `levelName`, or none. A missing file gives none with an empty
  /// lastError(), as a missing asset reads as nothing. A file that cannot be read or is
  /// refused by ParseLevelDataConfig, and a resource path that would leave the assets
  /// folder (absolute, "..", backslash, NUL), give none with the error line in lastError().
  std::optional<LevelData> LoadLevel(std::string_view levelName) override;

  /// One line for the log about the last LoadLevel, empty when it found a level or no file.
  const std::string& lastError() const { return _lastError; }

  /// subPath + "/" + levelName, or levelName alone when subPath is none or empty.
  static std::string ResourcePath(const std::optional<std::string>& subPath,
                                  std::string_view levelName);

 private:
  std::filesystem::path _assetsRoot;
  std::optional<std::string> _subPath;
  std::string _lastError;
};

}  // namespace kolo
