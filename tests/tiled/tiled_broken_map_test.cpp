/*
 * Spoils a valid exported map in memory and checks the exact error lines the import gives back.
 * The table kBroken pairs an edit with the one line expected for it, and a parameterised test runs
 * each row: fresh map, edit, dump to text, import, compare. Plain tests cover what the table
 * cannot: text that is not JSON, more faults than are shown, and several faults at once. Many
 * edits reach into the map by position, so they depend on the order in which the exporter writes
 * layers, objects and properties.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/problem_list.hpp"
#include "tiled_fixture.hpp"

// Maps that cannot become a level: each gives exactly one line, naming the map and the
// layer, cell or object at fault, and no level.

namespace kolo::test {
namespace {

using nlohmann::json;

/// The fixture's map; cell (i, j) of the tile layer is data[i + j * 24].
json FixtureMap() {
  // Each call exports anew, so a test may spoil its copy without touching another's. Expected
  // lines rest on this map's 24 x 12 cells and on its tileset holding gids 1..110: a gid is the
  // tileset's own tile id plus 1.
  return ExportJson(ReadLevel(EveryCodeLevel()));
}

// Returns a reference into `map`, so assigning through it changes the map itself. Layer 0 has to
// be the tile layer; cases that add a layer push it at the back, which keeps this index right.
json& Data(json& map) {
  return map["layers"][0]["data"];
}
json& Spikes(json& map) {
  return map["layers"][1]["objects"];
}
// Picks properties by position: 0 is mMODirectionX and 2 is mMOOffsetX, as the expected lines of
// the cases using them show. Another order in the export would make those edits hit the wrong
// property.
json& SpikeProperties(json& map, size_t k) {
  return Spikes(map)[k]["properties"];
}

// Searches by name, so a case does not depend on the property's position. A name that is not in
// the list leaves the map as it was.
void DropMapProperty(json& map, const std::string& name) {
  json& props = map["properties"];
  for (size_t k = 0; k < props.size(); ++k) {
    if (props[k]["name"] == name) props.erase(k);
  }
}

// One row of the table: `edit` gets a valid map and must leave a single fault in it, since the
// test accepts exactly one line. `what` also becomes the test's name, so it must stay distinct
// once its punctuation is replaced.
struct BrokenMap {
  const char* what;
  std::function<void(json&)> edit;
  const char* line;  ///< the whole line, after "map.tmj: "
};

// clang-format off
const BrokenMap kBroken[] = {
    {"flipped tile", [](json& m) { Data(m)[3 + 2 * 24] = 0x80000000u + 25; },
     "layer \"Tiles\", cell (3, 2): the tile (id 25) is flipped horizontally; the rules have no "
     "flipped tiles"},
    {"turned tile", [](json& m) { Data(m)[1] = 0x60000000u + 2; },
     "layer \"Tiles\", cell (1, 0): the tile (id 2) is flipped vertically and diagonally; the "
     "rules have no flipped tiles"},
    {"unknown tile past the tileset", [](json& m) { Data(m)[5 + 24] = 111; },
     "layer \"Tiles\", cell (5, 1): tile id 111 is past the last tile of tileset "
     "\"kolo_tiles.tsj\""},
    {"tile without a code", [](json& m) {
       // This tileset takes gids 200..203, clear of 1..110, so the missing code is its only fault.
       // Gid 201 is its tile 201 - 200 = 1.
       m["tilesets"].push_back({{"firstgid", 200}, {"name", "notes"}, {"tilecount", 4}});
       Data(m)[2] = 201; },
     "layer \"Tiles\", cell (2, 0): tile 1 of tileset \"notes\" carries no \"code\" property: it "
     "is not a Kolo tile"},
    {"tile id below every tileset", [](json& m) {
       // Moving the first gid from 1 to 200 would orphan the tiles in use, so they move along by
       // 199: gid 26 becomes 225, still tile 25. Empty cells keep their 0, and the 150 set last is
       // the one gid below the tileset.
       m["tilesets"][0]["firstgid"] = 200;
       for (json& gid : Data(m)) {
         if (gid != 0) gid = gid.get<int>() + 199;
       }
       Data(m)[7] = 150; },
     "layer \"Tiles\", cell (7, 0): tile id 150 belongs to no tileset"},
    {"infinite map", [](json& m) { m["infinite"] = true; },
     "the map is infinite; a level has a fixed size (untick \"Infinite\" in the map's "
     "properties)"},
    {"missing start property", [](json& m) { DropMapProperty(m, "mStartCol"); },
     "map property \"mStartCol\" is missing"},
    {"start property of the wrong type", [](json& m) {
       // Relies on mStartRow being the fourth map property; overwriting another would add a line
       // for the one lost.
       m["properties"][3] = {{"name", "mStartRow"}, {"type", "string"}, {"value", "8"}}; },
     "map property \"mStartRow\" is not a whole number (an int property)"},
    {"spike object outside the map", [](json& m) { Spikes(m)[1]["x"] = 12 * 21; },
     "layer \"MoveSpikes\", object 2 \"spike 2\": the rectangle (21, 7)-(25, 9) reaches outside "
     "the 24 x 12 map"},
    {"overlapping spikes", [](json& m) { Spikes(m)[1]["x"] = 12 * 4; },
     "layer \"MoveSpikes\", object 2 \"spike 2\" shares cell (4, 7) with layer \"MoveSpikes\", "
     "object 1 \"spike 1\"; moving spikes may not overlap"},
    {"spike off the grid", [](json& m) { Spikes(m)[0]["y"] = 85.5; },
     "layer \"MoveSpikes\", object 1 \"spike 1\": the rectangle is not on the 12-pixel grid (turn "
     "on snapping to the grid and redraw it)"},
    {"spike drawn as an ellipse", [](json& m) { Spikes(m)[0]["ellipse"] = true; },
     "layer \"MoveSpikes\", object 1 \"spike 1\": a moving spike is a rectangle, not an ellipse"},
    {"rotated spike", [](json& m) { Spikes(m)[0]["rotation"] = 90; },
     "layer \"MoveSpikes\", object 1 \"spike 1\": the rectangle is rotated; a spike's patrol "
     "rectangle is not"},
    {"object of another class", [](json& m) { Spikes(m)[0]["type"] = "Door"; },
     "layer \"MoveSpikes\", object 1 \"spike 1\": its class is \"Door\"; the level's objects are "
     "moving spikes, class \"MoveSpike\""},
    {"spike without its offset", [](json& m) { SpikeProperties(m, 0).erase(2); },
     "layer \"MoveSpikes\", object 1 \"spike 1\": property \"mMOOffsetX\" is missing"},
    {"spike motion past 16 bits", [](json& m) { SpikeProperties(m, 1)[0]["value"] = 40000; },
     "layer \"MoveSpikes\", object 2 \"spike 2\": property \"mMODirectionX\" is not a whole "
     "number in 16 bits"},
    {"second tile layer", [](json& m) {
       // A full copy has the right size and valid tiles, so being second is its only fault.
       json copy = m["layers"][0];
       copy["name"] = "Notes";
       m["layers"].push_back(copy); },
     "layer \"Notes\": a second tile layer; a level has one"},
    {"group layer", [](json& m) {
       m["layers"].push_back({{"type", "group"}, {"name", "Rooms"}, {"layers", json::array()}}); },
     "layer \"Rooms\": a \"group\" layer; a level has one tile layer and object layers of moving "
     "spikes (no groups)"},
    {"shifted layer", [](json& m) { m["layers"][0]["offsetx"] = 6; },
     "layer \"Tiles\": the layer is shifted off the map's grid (its offset is not 0)"},
    {"compressed tile data", [](json& m) {
       m["layers"][0]["encoding"] = "base64";
       m["layers"][0]["compression"] = "zlib";
       m["layers"][0]["data"] = "eJzLAAAA"; },
     "layer \"Tiles\": the tile data is compressed (\"zlib\"); set the map's tile layer format to "
     "CSV"},
    {"tile data too short", [](json& m) { Data(m).erase(0); },
     "layer \"Tiles\": \"data\" is not an array of 288 tile ids"},
    {"layer of another size", [](json& m) { m["layers"][0]["width"] = 23; },
     "layer \"Tiles\": the layer is not 24 x 12 cells like the map"},
    {"no tile layer", [](json& m) { m["layers"].erase(0); },
     "the map has no tile layer"},
    {"tiles of another size", [](json& m) { m["tilewidth"] = 16; },
     "the map's tiles are not 12 x 12 pixels, the size of a level's cells"},
    {"isometric map", [](json& m) { m["orientation"] = "isometric"; },
     "the map is \"isometric\"; a level is orthogonal"},
    {"a tileset, not a map", [](json& m) { m["type"] = "tileset"; },
     "the file is a Tiled \"tileset\", not a map"},
    {"external tileset missing", [](json& m) { m["tilesets"][0]["source"] = "gone.tsj"; },
     "tileset \"gone.tsj\": cannot read: no such file"},
    {"two tilesets at one first gid", [](json& m) {
       m["tilesets"].push_back({{"firstgid", 1}, {"name", "twin"}, {"tilecount", 1}}); },
     "tileset \"twin\" has the same \"firstgid\" as tileset \"kolo_tiles.tsj\""},
    // Each of them was read, and the map failed later on a side effect.
    {"five thousand tilesets at one first gid", [](json& m) {
       // However many tilesets clash, one line is expected, not one for each copy.
       for (int k = 0; k < 5000; ++k) m["tilesets"].push_back(m["tilesets"][0]); },
     "tileset \"kolo_tiles.tsj\" has the same \"firstgid\" as tileset \"kolo_tiles.tsj\""},
    {"a tileset starting inside another", [](json& m) {
       m["tilesets"].push_back({{"firstgid", 50}, {"name", "inside"}, {"tilecount", 4}}); },
     "tileset \"inside\" begins at gid 50, among the gids 1..110 of tileset \"kolo_tiles.tsj\""},
};
// clang-format on

void PrintTo(const BrokenMap& map, std::ostream* out) {
  *out << map.what;
}

class BrokenMapTest : public testing::TestWithParam<BrokenMap> {};

// The edited tree is dumped to text so that the import parses it as it would a file's content.
// Asking for exactly one line also catches a fault that is reported twice or that sets off a
// follow-on error.
TEST_P(BrokenMapTest, GivesOneLineNamingWhereAndNoLevel) {
  json map = FixtureMap();
  GetParam().edit(map);
  const level::TiledImport imported = ImportText(map.dump());
  EXPECT_FALSE(imported.level);
  ASSERT_EQ(imported.errors.size(), 1u) << imported.errors.front();
  EXPECT_EQ(imported.errors[0], std::string("map.tmj: ") + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenMapTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenMap>& param) {
                           // GoogleTest takes letters, digits and underscores in such a name, so
                           // "a tileset, not a map" becomes "a_tileset__not_a_map".
                           std::string name;
                           for (const char* c = param.param.what; *c != 0; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(BrokenMap, NotJsonIsOneLine) {
  const level::TiledImport imported = ImportText("{\"layers\": [");
  ASSERT_EQ(imported.errors.size(), 1u);
  EXPECT_TRUE(imported.errors[0].starts_with("map.tmj: not valid JSON: ")) << imported.errors[0];
}

// All 288 cells, empty ones included, become tile 2 flipped horizontally, which makes 288
// problems. kMaxShown of them are listed and a closing line counts the rest: 288 - 12 = 276. The
// 12 is written out below, so it has to follow when kMaxShown changes.
TEST(BrokenMap, ManyBrokenCellsStayAScreenful) {
  json map = FixtureMap();
  for (json& gid : Data(map))
    gid = 0x80000000u + 2;
  const level::TiledImport imported = ImportText(map.dump());
  ASSERT_EQ(imported.errors.size(), level::ProblemList::kMaxShown + 1);
  EXPECT_EQ(imported.errors.back(),
            "map.tmj: " + std::to_string(288 - 12) + " more problems not shown");
}

// One fault must not hide another. The lines come in the import's order (map properties, tile
// layer, objects), not in that of the edits: the property is dropped last and reported first.
TEST(BrokenMap, EveryProblemOfAMapIsNamedNotOnlyTheFirst) {
  json map = FixtureMap();
  Data(map)[0] = 0x80000000u + 2;
  Spikes(map)[0]["type"] = "";
  DropMapProperty(map, "level");
  const level::TiledImport imported = ImportText(map.dump());
  ASSERT_EQ(imported.errors.size(), 3u);
  EXPECT_EQ(imported.errors[0], "map.tmj: map property \"level\" is missing");
  EXPECT_NE(imported.errors[1].find("cell (0, 0): the tile (id 2) is flipped"), std::string::npos);
  EXPECT_NE(imported.errors[2].find("object 1 \"spike 1\": has no class (type)"),
            std::string::npos);
}

}  // namespace
}  // namespace kolo::test
