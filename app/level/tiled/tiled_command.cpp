#include "tiled/tiled_command.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "check/level_check.hpp"
#include "common/level_file_layout.hpp"
#include "common/level_text_file.hpp"
#include "level/level_file.hpp"
#include "store/line_text.hpp"
#include "store/output_file.hpp"
#include "store/regular_file.hpp"
#include "tiled/tiled_export.hpp"
#include "tiled/tiled_import.hpp"

namespace kolo::level {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 2;
constexpr int kBroken = 1;
constexpr const char* kTilesetFile = "kolo_tiles.tsj";
constexpr const char* kAtlasFile = "kolo_tiles.png";

int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "kolo-level %s: %s\n", command, message.c_str());
  return kFailed;
}

void PrintLines(std::FILE* stream, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    std::fprintf(stream, "%s\n", line.c_str());
}

/// Writes `contents` to `file` unless it already holds exactly that: whole or not at all
/// (see WriteOutputFile), so a level file is never left half written.
std::string WriteFile(const fs::path& file, const std::string& contents) {
  const FileText old = ReadRegularFile(file, contents.size());
  if (old.status == FileText::Status::Read && old.text == contents) return "";
  // A map goes to its own folder (maps/level_3.tmj), made when it is not there yet.
  std::error_code made;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), made);
  if (made)
    return QuoteForLine(file.string(), kMaxQuotedPathBytes) +
           ": cannot make its folder: " + made.message();
  const std::string error = WriteOutputFile(file, contents);
  if (!error.empty())
    return QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": cannot write: " + error;
  return "";
}

/// Why one of the outputs cannot be written, or empty: checked before any work, so that a
/// pipe, a device or a folder in the way is never replaced or waited on. The -o path is
/// named with its option, the files beside it by themselves.
std::string RefuseOutputs(const fs::path& out, const std::vector<fs::path>& beside) {
  if (const std::string refused = RefuseOutputFile(out); !refused.empty())
    return "-o " + QuoteForLine(out.string(), kMaxQuotedPathBytes) + ": " + refused;
  for (const fs::path& file : beside) {
    if (const std::string refused = RefuseOutputFile(file); !refused.empty())
      return QuoteForLine(file.string(), kMaxQuotedPathBytes) + ": " + refused;
  }
  return "";
}

/// The tileset shipped under `assets`/Tiled: its tiles, and the bytes of both files.
struct ShippedTileset {
  std::optional<TiledTileset> tiles;
  std::string tilesetText;
  std::string atlas;
};

ShippedTileset ReadShippedTileset(const fs::path& assets, std::string& error) {
  ShippedTileset out;
  const fs::path tsj = assets / "Tiled" / kTilesetFile;
  const fs::path png = assets / "Tiled" / kAtlasFile;
  std::optional<std::string> text = ReadLevelText(tsj.string(), error);
  std::optional<std::string> atlas = text ? ReadLevelText(png.string(), error) : std::nullopt;
  if (!atlas) return out;
  const std::optional<TiledTileset> tiles = TiledTileset::ReadFile(tsj, error);
  if (!tiles) {
    error = QuoteForLine(tsj.string(), kMaxQuotedPathBytes) + ": " + error;
    return out;
  }
  out.tiles = tiles;
  out.tilesetText = std::move(*text);
  out.atlas = std::move(*atlas);
  return out;
}

}  // namespace

int RunExportTiled(const TiledOptions& options) {
  constexpr const char* kCommand = "export-tiled";
  std::string error;
  const fs::path map = options.out;
  const fs::path folder = map.parent_path();
  error = RefuseOutputs(map, {folder / kTilesetFile, folder / kAtlasFile});
  if (!error.empty()) return Fail(kCommand, error);
  const std::optional<std::string> text = ReadLevelText(options.in, error);
  if (!text) return Fail(kCommand, error);
  const LevelParseResult read = ReadLevelDataConfig(*text, options.in);
  if (!read.level) return Fail(kCommand, read.error);
  const ShippedTileset tileset = ReadShippedTileset(options.assets, error);
  if (!tileset.tiles) return Fail(kCommand, error);

  const TiledExport exported =
      ExportTiledMap(*read.level, options.in, *tileset.tiles, kTilesetFile);
  PrintLines(stdout, exported.warnings);
  if (!exported.errors.empty()) {
    PrintLines(stderr, exported.errors);
    return kFailed;
  }
  for (const auto& [file, contents] :
       {std::pair{folder / kTilesetFile, &tileset.tilesetText},
        std::pair{folder / kAtlasFile, &tileset.atlas}, std::pair{map, &exported.mapText}}) {
    error = WriteFile(file, *contents);
    if (!error.empty()) return Fail(kCommand, error);
  }
  return 0;
}

TiledLevelFile ReadTiledLevel(const std::string& mapPath, std::string_view levelName) {
  TiledLevelFile read;
  std::string error;
  const std::optional<std::string> text = ReadLevelText(mapPath, error);
  if (!text) {
    read.errors.push_back(error);
    read.unreadable = true;
    return read;
  }
  const fs::path folder = fs::path(mapPath).parent_path();
  const TilesetLoader load = [&folder](const std::string& source, std::string& why) {
    return TiledTileset::ReadFile(folder / fs::path(source), why);
  };
  TiledImport imported = ImportTiledMap(*text, mapPath, load);
  if (!imported.level) {
    read.errors = std::move(imported.errors);
    return read;
  }
  read.levelText = FormatLevelFileByRows(*imported.level);
  read.check = CheckLevelText(read.levelText, levelName);
  return read;
}

int RunImportTiled(const TiledOptions& options) {
  constexpr const char* kCommand = "import-tiled";
  std::string error;
  error = RefuseOutputs(options.out, {});
  if (!error.empty()) return Fail(kCommand, error);
  const TiledLevelFile read = ReadTiledLevel(options.in, options.out);
  if (read.unreadable) return Fail(kCommand, read.errors.front());
  if (!read.errors.empty()) {
    PrintLines(stderr, read.errors);
    return kFailed;
  }
  const std::string& level = read.levelText;
  const FileCheck& check = read.check;
  if (!check.readable) return Fail(kCommand, check.readError);
  // The findings are the map's: its cells are the level's, and it is the file to mend.
  for (const Finding& finding : check.report.findings())
    std::printf("%s\n", CheckReport::Format(options.in, finding).c_str());
  if (check.report.AnyBroken()) {
    std::fprintf(stderr, "kolo-level %s: %s not written: the level breaks a rule\n", kCommand,
                 QuoteForLine(options.out, kMaxQuotedPathBytes).c_str());
    return kBroken;
  }
  error = WriteFile(options.out, level);
  return error.empty() ? 0 : Fail(kCommand, error);
}

}  // namespace kolo::level
