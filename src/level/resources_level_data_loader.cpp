/*
 * Turns a level name into a path below the assets root, reads that file and gives its text to
 * ParseLevelDataConfig. LoadLevel joins sub-path and name, checks the joined string, and only then
 * reads the disk. Each load clears `_lastError` first, so the error line describes the latest
 * call.
 */
#include "level/resources_level_data_loader.hpp"

#include <algorithm>
#include <utility>

#include "level/level_file.hpp"
#include "store/line_text.hpp"
#include "store/regular_file.hpp"

namespace kolo {
namespace {

/// A resource path stays below the assets folder: relative, no "..", no odd characters.
bool IsInsideAssets(std::string_view path) {
  // A leading slash must go because joining an absolute path with `/` would replace the assets
  // root instead of extending it.
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // Compares whole segments: "Level/../x" is refused at its second segment, while "a..b" passes.
  // The last segment ends at size(), so `start` becomes size() + 1 and the loop stops.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

ResourcesLevelDataLoader::ResourcesLevelDataLoader(std::filesystem::path assetsRoot,
                                                   std::optional<std::string> subPath)
    : _assetsRoot(std::move(assetsRoot)), _subPath(std::move(subPath)) {}

std::string ResourcesLevelDataLoader::ResourcePath(const std::optional<std::string>& subPath,
                                                   std::string_view levelName) {
  if (subPath && !subPath->empty()) return *subPath + "/" + std::string(levelName);
  return std::string(levelName);
}

std::optional<LevelData> ResourcesLevelDataLoader::LoadLevel(std::string_view levelName) {
  _lastError.clear();
  const std::string resource = ResourcePath(_subPath, levelName);
  if (!IsInsideAssets(resource)) {
    _lastError = "level resource path is not inside the assets folder";
    return std::nullopt;
  }
  const std::filesystem::path file = _assetsRoot / (resource + ".json");
  FileText read = ReadRegularFile(file, kMaxFileBytes);
  // `_lastError` is still empty here, which is how a caller tells an absent file from a refused
  // one.
  if (read.status == FileText::Status::Missing) return std::nullopt;
  const std::string name = file.string();
  if (read.status == FileText::Status::Failed) {
    _lastError =
        QuoteForLine(name, kMaxQuotedPathBytes) + ": not a readable file (" + read.error + ")";
    return std::nullopt;
  }
  const std::string& text = read.text;
  LevelParseResult parsed = ParseLevelDataConfig(text, name);
  _lastError = std::move(parsed.error);
  return std::move(parsed.level);
}

}  // namespace kolo
