#include "asset_folder.hpp"

#include <cstdlib>

#include "store/line_text.hpp"

namespace kolo::cli {

namespace {

bool HoldsAssets(const std::filesystem::path& folder) {
  std::error_code ignored;
  return !folder.empty() && std::filesystem::is_directory(folder / "Level", ignored);
}

std::string Named(const char* what, const std::filesystem::path& folder) {
  std::string line = what;
  line.append(" \"").append(QuoteForLine(folder.string(), kMaxQuotedPathBytes));
  line.append("\" holds no game assets (no Level folder)");
  return line;
}

}  // namespace

std::optional<std::filesystem::path> FindAssets(const AssetSearch& search, std::string& error) {
  if (search.option) {
    if (HoldsAssets(*search.option)) return *search.option;
    error = Named("--assets", *search.option);
    return std::nullopt;
  }
  if (!search.environment.empty()) {
    if (HoldsAssets(search.environment)) return search.environment;
    error = Named("KOLO_ASSETS", search.environment);
    return std::nullopt;
  }
  if (!search.executable.empty()) {
    // Relative to the program, so an install under any prefix finds its own assets.
    const std::filesystem::path beside =
        (search.executable.parent_path() / search.fromProgram).lexically_normal();
    if (HoldsAssets(beside)) return beside;
  }
  error = "no game assets found: give --assets DIR or set KOLO_ASSETS";
  return std::nullopt;
}

const char* AssetsFromProgram() {
  return KOLO_ASSETS_FROM_PROGRAM;
}

AssetSearch ThisProgramsAssetSearch(std::optional<std::filesystem::path> option) {
  AssetSearch search;
  search.option = std::move(option);
#ifdef __EMSCRIPTEN__
  // In the browser the assets are packed into the page's data at one fixed place, and
  // there is neither an environment nor a program file to search from.
  if (!search.option) search.option = KOLO_WEB_ASSETS_DIR;
  return search;
#endif
  for (const char* name : {"KOLO_ASSETS", "KOLO_ASSETS_DIR"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      search.environment = value;
      break;
    }
  }
  std::error_code ignored;
  search.executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
  search.fromProgram = AssetsFromProgram();
  return search;
}

}  // namespace kolo::cli
