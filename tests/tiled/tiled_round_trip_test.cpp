/*
 * Sends levels through the exporter and the importer, formats what comes back as level-file text
 * and compares it with the bytes on disk. RoundTrip takes the plain path; ImportEdited parses the
 * exported map, lets a lambda rewrite the JSON and imports the dump, so a test of a map variant
 * states just its edit. Other tests stop at the exported JSON and check gids, properties and spike
 * rectangles. They index layer 0 as the tiles and layer 1 as the spikes, so the exporter's layer
 * order matters here.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/level_file_layout.hpp"
#include "tiled_fixture.hpp"

// Export then import gives the level back: byte for byte for the shipped levels and for a
// fixture holding every tile code, and through each form a map may take in Tiled.

namespace kolo::test {
namespace {

using nlohmann::json;

// Returns "" when no level came back, so the caller's comparison fails too instead of
// dereferencing an empty optional. errors.front() is evaluated only when the expectation fails,
// that is, when there is an error to show.
std::string RoundTrip(const LevelData& level) {
  const level::TiledImport imported = ImportText(ExportText(level));
  EXPECT_TRUE(imported.errors.empty()) << imported.errors.front();
  return imported.level ? level::FormatLevelFileByRows(*imported.level) : "";
}

TEST(TiledRoundTrip, EveryShippedLevelComesBackByteForByte) {
  const std::vector<fs::path> levels = ShippedLevels();
  // Without this an empty folder would pass, as the loop would compare nothing.
  ASSERT_FALSE(levels.empty());
  for (const fs::path& file : levels) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(RoundTrip(ReadLevel(file)), ReadText(file));
  }
}

TEST(TiledRoundTrip, EveryTileCodeDryAndWetComesBack) {
  const LevelData level = ReadLevel(EveryCodeLevel());
  std::set<int> codes(level.tileMap.begin(), level.tileMap.end());
  // Guards the fixture itself: a code the tileset accepts but the fixture lacks would otherwise go
  // untested by the comparison below.
  for (int code = 0; code <= 118; ++code) {
    if (level::TiledTileset::IsTileCode(code)) {
      EXPECT_TRUE(codes.count(code)) << code;
    }
  }
  EXPECT_EQ(RoundTrip(level), ReadText(EveryCodeLevel()));
}

TEST(TiledRoundTrip, EachCellIsTheTileCarryingItsCodeAndEmptyIsNoTile) {
  const LevelData level = ReadLevel(EveryCodeLevel());
  const json map = ExportJson(level);
  const json& data = map["layers"][0]["data"];
  ASSERT_EQ(data.size(), level.tileMap.size());
  for (size_t k = 0; k < data.size(); ++k) {
    const auto gid = data[k].get<long long>();
    if (level.tileMap[k] == 0) {
      EXPECT_EQ(gid, 0) << k;
    } else {
      // Gid 0 means no tile, so with firstgid 1 a gid is the tile's id plus one: gid 5 is tile id
      // 4.
      EXPECT_EQ(ShippedTileset().CodeOf(gid - 1), level.tileMap[k]) << k;
    }
  }
  EXPECT_EQ(map["tilesets"][0]["firstgid"], 1);
  EXPECT_EQ(map["tilesets"][0]["source"], "kolo_tiles.tsj");
}

// Finds a property by name in the list form, name, type and value per entry. The element must have
// "properties", since indexing a const json by a missing key is undefined. A missing name records
// a failure and returns -1.
int PropertyOf(const json& element, const std::string& name) {
  for (const json& p : element["properties"]) {
    if (p["name"] == name) {
      EXPECT_EQ(p["type"], "int") << name;
      return p["value"].get<int>();
    }
  }
  ADD_FAILURE() << "no property " << name;
  return -1;
}

TEST(TiledRoundTrip, MapPropertiesHoldTheLevelAndItsStart) {
  const json map = ExportJson(ReadLevel(EveryCodeLevel()));
  EXPECT_EQ(PropertyOf(map, "level"), 7);
  EXPECT_EQ(PropertyOf(map, "mStartCol"), 20);
  EXPECT_EQ(PropertyOf(map, "mStartRow"), 8);
  EXPECT_EQ(PropertyOf(map, "mStartBallSize"), 16);
  EXPECT_EQ(map["infinite"], false);
  EXPECT_EQ(map["version"], "1.8");
}

TEST(TiledRoundTrip, EachSpikeIsARectangleOverItsPatrolCellsWithItsMotion) {
  const json map = ExportJson(ReadLevel(EveryCodeLevel()));
  const json& objects = map["layers"][1]["objects"];
  ASSERT_EQ(objects.size(), 2u);
  const json& second = objects[1];  // cells (10, 7)-(14, 9), moving left 2, offset 24
  EXPECT_EQ(second["type"], "MoveSpike");
  // Cells are 12 pixels wide and the end cell is exclusive: x = 10 * 12 = 120, y = 7 * 12 = 84,
  // width = (14 - 10) * 12 = 48, height = (9 - 7) * 12 = 24.
  EXPECT_EQ(second["x"], 120);
  EXPECT_EQ(second["y"], 84);
  EXPECT_EQ(second["width"], 48);
  EXPECT_EQ(second["height"], 24);
  EXPECT_EQ(PropertyOf(second, "mMODirectionX"), -2);
  EXPECT_EQ(PropertyOf(second, "mMODirectionY"), 0);
  EXPECT_EQ(PropertyOf(second, "mMOOffsetX"), 24);
  EXPECT_EQ(PropertyOf(second, "mMOOffsetY"), 0);
}

TEST(TiledRoundTrip, ImportDerivesExitRingTotalAndSpikeIdsAndExportSaysSo) {
  LevelData level = ReadLevel(EveryCodeLevel());
  // These fields are set to disagree with the tiles. The map can't carry them back, so export must
  // warn about each and import must work them out again.
  level.mExitPosX = 3;
  level.mExitPosY = 4;
  level.mTotalNumRings = 99;
  level.MoveSpikes[0].id = 7;
  level.MoveSpikes[1].id = 7;
  const level::TiledExport exported =
      level::ExportTiledMap(level, "old.json", ShippedTileset(), "kolo_tiles.tsj");
  ASSERT_TRUE(exported.errors.empty());
  // One warning for the ring total, one for the exit, and one for each of the two spikes. The size
  // is asserted first because the indexing below relies on it.
  ASSERT_EQ(exported.warnings.size(), 4u);
  EXPECT_EQ(exported.warnings[0],
            "warning: old.json: mTotalNumRings is 99, but the map has 8 active rings; import "
            "writes 8");
  EXPECT_EQ(exported.warnings[1],
            "warning: old.json: mExitPosX, mExitPosY are 3, 4; import writes the exit's cell "
            "(10, 1)");
  EXPECT_NE(exported.warnings[3].find("MoveSpikes[1].id is 7; import numbers the spikes 1..2"),
            std::string::npos);
  const level::TiledImport imported = ImportText(exported.mapText);
  // An assertion, not an expectation, because the lines below dereference the level.
  ASSERT_TRUE(imported.level);
  EXPECT_EQ(imported.level->mTotalNumRings, 8);
  EXPECT_EQ(imported.level->mExitPosX, 10);
  EXPECT_EQ(imported.level->mExitPosY, 1);
  EXPECT_EQ(imported.level->MoveSpikes[0].id, 1);
  EXPECT_EQ(imported.level->MoveSpikes[1].id, 2);
}

/// The exported map of the fixture with `edit` applied, imported.
template <class Edit>
std::string ImportEdited(Edit edit) {
  // Exports afresh on each call, so an edit made by one caller can't leak into the next.
  json map = ExportJson(ReadLevel(EveryCodeLevel()));
  edit(map);
  const level::TiledImport imported = ImportText(map.dump());
  EXPECT_TRUE(imported.errors.empty()) << imported.errors.front();
  return imported.level ? level::FormatLevelFileByRows(*imported.level) : "";
}

TEST(TiledRoundTrip, FormsOfOtherTiledVersionsReadAlike) {
  const std::string want = ReadText(EveryCodeLevel());
  // Tiled 1.9 and later write an object's class as "class".
  EXPECT_EQ(ImportEdited([](json& m) {
              for (json& o : m["layers"][1]["objects"]) {
                // The old key goes first, so the importer has nothing but "class" to recognise the
                // spike by.
                o.erase("type");
                o["class"] = "MoveSpike";
              }
            }),
            want);
  EXPECT_EQ(ImportEdited([](json& m) { m["version"] = "1.10"; }), want);
  // Here the version is a JSON number, not a string; the next case has none at all.
  EXPECT_EQ(ImportEdited([](json& m) { m["version"] = 1.2; }), want);
  EXPECT_EQ(ImportEdited([](json& m) { m.erase("version"); }), want);
  // Older maps held properties as one object of name: value.
  EXPECT_EQ(ImportEdited([](json& m) {
              // The flat form drops each property's type, leaving the importer just the name and
              // the value.
              json flat = json::object();
              for (const json& p : m["properties"])
                flat[p["name"].get<std::string>()] = p["value"];
              m["properties"] = flat;
            }),
            want);
}

TEST(TiledRoundTrip, EmbeddedTilesetReadsLikeTheExternalOne) {
  const std::string want = ReadText(EveryCodeLevel());
  EXPECT_EQ(ImportEdited([](json& m) {
              json set = json::parse(ReadText(kShippedTiled / "kolo_tiles.tsj"));
              // The whole entry is replaced, so "source" is gone and firstgid has to be put in
              // again. Keeping it at 1 lets the gids in the tile layer stay as they are.
              set["firstgid"] = 1;
              m["tilesets"][0] = set;
            }),
            want);
}

TEST(TiledRoundTrip, TilesetOfEachTileIsChosenByFirstGid) {
  // A second tileset of three tiles in front: its codes for its ids, the shipped one after.
  const std::string want = ReadText(EveryCodeLevel());
  const std::string got = ImportEdited([](json& m) {
    m["tilesets"] =
        json::array({{{"firstgid", 1},
                      {"name", "front"},
                      {"tilecount", 3},
                      {"tiles", json::array({{{"id", 0}, {"properties", {{"code", 1}}}},
                                             {{"id", 1}, {"properties", {{"code", 2}}}},
                                             {{"id", 2}, {"properties", {{"code", 3}}}}})}},
                     {{"firstgid", 4}, {"source", "kolo_tiles.tsj"}}});
    for (json& gid : m["layers"][0]["data"]) {
      // The front set takes gids 1 to 3, so shipped tiles move up by three: gid 1 becomes 4, which
      // is 4 - 4 = tile id 0 of the shipped set. A 0 stays 0, or empty cells would turn into
      // tiles.
      if (gid != 0) gid = gid.get<int>() + 3;
    }
    m["layers"][0]["data"][0] = 2;  // the front set's tile 1: code 2 in place of a brick
  });
  std::string edited = want;
  // Offset 6 from the bracket is the last padding space, followed by the digit, so " 1" becomes "
  // 2" and the text keeps its length. This needs the fixture's first cell to be code 1.
  edited.replace(edited.find("[\n     1,") + 6, 2, " 2");
  EXPECT_EQ(got, edited);
}

TEST(TiledRoundTrip, Base64TileDataReadsLikeCsv) {
  const std::string want = ReadText(EveryCodeLevel());
  EXPECT_EQ(ImportEdited([](json& m) {
              std::string bytes;
              for (const json& gid : m["layers"][0]["data"]) {
                const auto v = gid.get<uint32_t>();
                // Each gid becomes four bytes, lowest first: 258 gives 2, 1, 0, 0.
                for (int b = 0; b < 4; ++b)
                  bytes.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
              }
              static const char* kAlphabet =
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
              std::string text;
              for (size_t k = 0; k < bytes.size(); k += 3) {
                // Packs three bytes into 24 bits, then cuts them into four 6-bit indices: bytes 1,
                // 0, 0 give 65536 and the text "AQAA". The uint8_t casts keep bytes above 127 from
                // sign-extending over the other bits. Missing bytes at the end count as zero and
                // their characters become '='.
                uint32_t n = static_cast<uint8_t>(bytes[k]) << 16;
                if (k + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[k + 1]) << 8;
                if (k + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[k + 2]);
                text += kAlphabet[(n >> 18) & 63];
                text += kAlphabet[(n >> 12) & 63];
                text += k + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
                text += k + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
              }
              // Replaced after the loop above has read the gids; "encoding" then tells the
              // importer that the string must be decoded.
              m["layers"][0]["data"] = text;
              m["layers"][0]["encoding"] = "base64";
            }),
            want);
}

TEST(TiledRoundTrip, ImageLayerUnderTheMapIsIgnored) {
  const std::string want = ReadText(EveryCodeLevel());
  EXPECT_EQ(ImportEdited([](json& m) {
              // Appended at the end, so the tile and object layers keep their indices.
              m["layers"].push_back(
                  {{"type", "imagelayer"}, {"name", "sketch"}, {"image", "sketch.png"}});
            }),
            want);
}

}  // namespace
}  // namespace kolo::test
