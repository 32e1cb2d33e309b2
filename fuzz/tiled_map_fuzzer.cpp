// Tiled maps come from outside: import must refuse any text with printable lines naming
// the map, never crash, leak or hang; a level it accepts must keep to the map's shape and
// come back the same through export and import again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/level_file_layout.hpp"
#include "common/problem_list.hpp"
#include "level/level_file.hpp"
#include "one_line.hpp"
#include "tiled/tiled_export.hpp"
#include "tiled/tiled_import.hpp"

namespace {

using kolo::level::TiledTileset;

/// A tileset like the shipped one: local id k carries the k-th tile code.
const TiledTileset& Tileset() {
  // Built on the first call and kept for the process, so every input shares one tileset and the
  // import and export below agree on which id stands for which code.
  static const TiledTileset tileset = [] {
    nlohmann::json doc = {{"tilecount", 110}, {"tiles", nlohmann::json::array()}};
    for (int k = 0; k < 110; ++k) {
      // Ids 0 to 54 are their own codes; from 55 on the codes start again at 64, so id 55 carries
      // 64 and id 109 carries 118. No tile carries 55 to 63.
      const int code = k < 55 ? k : 64 + k - 55;
      doc["tiles"].push_back(
          {{"id", k}, {"properties", {{{"name", "code"}, {"type", "int"}, {"value", code}}}}});
    }
    std::string error;
    return *TiledTileset::FromJson(doc, error);
  }();
  return tileset;
}

// The prefix is 10 characters long, so a size above 10 demands some text after it.
bool IsLineAboutTheMap(std::string_view line) {
  return kolo::fuzz::IsOnePrintableLine(line) && line.starts_with("fuzz.tmj: ") && line.size() > 10;
}

kolo::level::TiledImport Import(std::string_view text) {
  // The callback stands in for the disk: one source name yields the tileset and any other fails
  // with an error, so a map's text can't make the fuzzer open files.
  return kolo::level::ImportTiledMap(text, "fuzz.tmj",
                                     [](const std::string& source, std::string& error) {
                                       if (source == "kolo_tiles.tsj")
                                         return std::optional(Tileset());
                                       error = "cannot read: no such file";
                                       return std::optional<TiledTileset>();
                                     });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kolo::level::TiledImport imported = Import(text);
  if (!imported.level) {
    // A refusal needs at least one line, and however broken the map is, the list may run only one
    // line past kMaxShown.
    if (imported.errors.empty() ||
        imported.errors.size() > kolo::level::ProblemList::kMaxShown + 1) {
      std::abort();
    }
    for (const std::string& line : imported.errors) {
      if (!IsLineAboutTheMap(line)) std::abort();
    }
    return 0;
  }
  const kolo::LevelData& level = *imported.level;
  if (!imported.errors.empty()) std::abort();
  // Both sides are widened before multiplying, so the product is not computed in a narrower type.
  if (level.tileMap.size() !=
      static_cast<size_t>(level.mTileMapWidth) * static_cast<size_t>(level.mTileMapHeight)) {
    std::abort();
  }
  for (const int16_t code : level.tileMap) {
    if (!TiledTileset::IsTileCode(code)) std::abort();
  }
  const std::string file = kolo::level::FormatLevelFileByRows(level);
  // This reader makes no playability checks, so an imported level that could not be played still
  // has to read back alike.
  const kolo::LevelParseResult reread = kolo::ReadLevelDataConfig(file, "fuzz.json");
  if (!reread.level ||
      kolo::FormatLevelDataConfig(*reread.level) != kolo::FormatLevelDataConfig(level)) {
    std::abort();
  }
  // The source name must be the one Import's callback knows, or the second import would find no
  // tileset.
  const kolo::level::TiledExport exported =
      kolo::level::ExportTiledMap(level, "fuzz.json", Tileset(), "kolo_tiles.tsj");
  if (!exported.errors.empty()) std::abort();
  const kolo::level::TiledImport again = Import(exported.mapText);
  // Comparing the row-formatted text with the first import's covers every field that the format
  // writes.
  if (!again.level || kolo::level::FormatLevelFileByRows(*again.level) != file) std::abort();
  return 0;
}
