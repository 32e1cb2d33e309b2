/*
 * Runs the level tool on files in a temporary folder and checks its exit code, its output lines
 * and what it left on disk. Exit code 0 goes with a file written, 1 with a level that breaks a
 * rule, and 2 with arguments, input or output paths the tool cannot use, told in one line in
 * `err`. Most import tests start from the shipped first level, turned into a map by
 * WriteEditedMap, so that what a run reports comes from the test's own edit or paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "level_tool/tool_runner.hpp"
#include "tiled_fixture.hpp"

// The two commands as a designer runs them: files written beside the map, the level written
// only when it keeps every rule, and the exit codes.

namespace kolo::test {
namespace {

TEST(TiledCommand, ExportThenImportGivesTheSameFileWithTheTilesetBesideTheMap) {
  TempFolder folder;
  const fs::path level = fs::path(KOLO_ASSETS_DIR) / "Level" / "level_1.json";
  const std::string map = folder.PathOf("maps_level_1.tmj");
  const ToolRun exported = RunTool({"export-tiled", level.string(), "-o", map});
  ASSERT_EQ(exported.exitCode, 0) << (exported.err.empty() ? "" : exported.err[0]);
  EXPECT_EQ(ReadText(folder.PathOf("kolo_tiles.tsj")), ReadText(kShippedTiled / "kolo_tiles.tsj"));
  EXPECT_EQ(ReadText(folder.PathOf("kolo_tiles.png")), ReadText(kShippedTiled / "kolo_tiles.png"));

  // The name matters: the level's number is checked against it, and a name without a number would
  // put a warning in `out`, which must stay empty here.
  const std::string out = folder.PathOf("level_1.json");
  const ToolRun imported = RunTool({"import-tiled", map, "-o", out});
  EXPECT_EQ(imported.exitCode, 0) << (imported.err.empty() ? "" : imported.err[0]);
  EXPECT_TRUE(imported.err.empty());
  EXPECT_TRUE(imported.out.empty()) << imported.out[0];
  EXPECT_EQ(ReadText(out), ReadText(level));
}

/// The fixture's map with `edit` applied, written to `folder` with the shipped tileset.
template <class Edit>
std::string WriteEditedMap(const TempFolder& folder, Edit edit) {
  // Unedited, this level imports without a complaint under its own file name, so a complaint can
  // be put down to `edit` or to the output path.
  nlohmann::json map = ExportJson(ReadLevel(fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json"));
  edit(map);
  // The map names its tileset relative to its own folder, so the import needs a copy beside it.
  folder.Write("kolo_tiles.tsj", ReadText(kShippedTiled / "kolo_tiles.tsj"));
  return folder.Write("edited.tmj", map.dump());
}

TEST(TiledCommand, LevelBreakingARuleIsNotWrittenAndTheOldFileStays) {
  TempFolder folder;
  const std::string map = WriteEditedMap(folder, [](nlohmann::json& m) {
    for (nlohmann::json& gid : m["layers"][0]["data"]) {
      // The tileset's first gid is 1, so the tile id is gid - 1; gid 0 is an empty cell and has no
      // tile to look up.
      const int id = gid.get<int>();
      if (id != 0 && ShippedTileset().CodeOf(id - 1) == 9) gid = 0;  // no exit left
    }
  });
  // A file already stands at the output path, so a refused import that truncated or replaced it
  // would show.
  const std::string out = folder.Write("level_1.json", "old\n");
  const ToolRun run = RunTool({"import-tiled", map, "-o", out});
  EXPECT_EQ(run.exitCode, 1);
  // The rule's line names the map, the file to mend, not the level that was not written.
  EXPECT_NE(std::find(run.out.begin(), run.out.end(), map + ": no exit: no cell is coded 9"),
            run.out.end());
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0],
            "kolo-level import-tiled: " + out + " not written: the level breaks a rule");
  EXPECT_EQ(ReadText(out), "old\n");
}

TEST(TiledCommand, TheLevelNumberRuleNamesTheFileItIsHeldTo) {
  // The rule holds the level to the name of the file written; the line names the map (the
  // file to mend) first, so it names that file too.
  TempFolder folder;
  // The map says level 1 throughout, so the output name alone decides: level_4.json contradicts it
  // and nothing is written, while cave.json holds no number and costs just a warning.
  const std::string map = WriteEditedMap(folder, [](nlohmann::json&) {});
  const ToolRun wrong = RunTool({"import-tiled", map, "-o", folder.PathOf("level_4.json")});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.out, (std::vector<std::string>{
                           map + ": level is 1, but the file name level_4.json says level 4"}));
  EXPECT_FALSE(fs::exists(folder.PathOf("level_4.json")));

  const ToolRun unnumbered = RunTool({"import-tiled", map, "-o", folder.PathOf("cave.json")});
  EXPECT_EQ(unnumbered.exitCode, 0);
  EXPECT_EQ(unnumbered.out,
            (std::vector<std::string>{"warning: " + map +
                                      ": the file name cave.json is not level_N.json, so level 1 "
                                      "is not checked against it"}));
}

TEST(TiledCommand, UnmappableMapExitsTwoWithItsLineAndWritesNothing) {
  TempFolder folder;
  // Cell (1, 1) of whatever the shipped first level is: one row down, one column in.
  const std::string map = WriteEditedMap(folder, [](nlohmann::json& m) {
    // Cell (i, j) is at i + j * width, so width + 1 is cell (1, 1). The top bit of a gid is
    // Tiled's flag for a horizontal flip; the rest is gid 2.
    m["layers"][0]["data"][m["width"].get<int>() + 1] = 0x80000000u + 2;
  });
  const std::string out = folder.PathOf("level_1.json");
  const ToolRun run = RunTool({"import-tiled", map, "-o", out});
  // Such a map yields no level to hold to the rules, so this is exit code 2 with a line in `err`,
  // not 1 with a finding in `out`.
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], map +
                            ": layer \"Tiles\", cell (1, 1): the tile (id 2) is flipped "
                            "horizontally; the rules have no flipped tiles");
  EXPECT_FALSE(fs::exists(out));
}

TEST(TiledCommand, ExternalTilesetIsFoundFromTheMapsFolder) {
  TempFolder folder;
  fs::create_directories(folder.PathOf("maps/sets"));
  nlohmann::json map = ExportJson(ReadLevel(fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json"));
  // Relative to maps/, where the map lies; the output's folder, one level up, has no sets/ in it.
  map["tilesets"][0]["source"] = "sets/kolo.tsj";
  folder.Write("maps/sets/kolo.tsj", ReadText(kShippedTiled / "kolo_tiles.tsj"));
  const std::string mapPath = folder.Write("maps/level.tmj", map.dump());
  const std::string out = folder.PathOf("level_1.json");
  EXPECT_EQ(RunTool({"import-tiled", mapPath, "-o", out}).exitCode, 0);
  EXPECT_EQ(ReadText(out), ReadText(fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json"));

  // Same map and same output: with just the tileset gone, its lookup is the one thing left to
  // fail.
  fs::remove(folder.PathOf("maps/sets/kolo.tsj"));
  const ToolRun missing = RunTool({"import-tiled", mapPath, "-o", out});
  EXPECT_EQ(missing.exitCode, 2);
  ASSERT_EQ(missing.err.size(), 1u);
  EXPECT_EQ(missing.err[0], mapPath + ": tileset \"sets/kolo.tsj\": cannot read: no such file");
}

TEST(TiledCommand, OutputsThatAreNotRegularFilesAreRefusedBeforeAnyIsWritten) {
  const std::string level = (fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json").string();
  // One obstacle at one output path. When viaOption is false the -o path itself is free and the
  // obstacle is a file the export writes beside the map: for "tileset on a pipe", -o is map.tmj
  // and the pipe is kolo_tiles.tsj.
  struct Case {
    const char* what;
    std::string command;
    std::string standing;  // the path where something other than a regular file stands
    std::function<void(const std::string&)> make;
    std::string kind;
    bool viaOption;  // the path is the -o value, not a file beside it
  };
  const auto fifo = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
  const auto folder = [](const std::string& path) { fs::create_directory(path); };
  // Making a device node takes privileges, so the test links to an existing one. The expected kind
  // is a device, so the tool must judge what the link leads to.
  const auto linkToNull = [](const std::string& path) { fs::create_symlink("/dev/null", path); };
  const auto linkToFull = [](const std::string& path) { fs::create_symlink("/dev/full", path); };
  const Case cases[] = {
      {"map on a pipe", "export-tiled", "map.tmj", fifo, "a pipe, not a regular file", true},
      {"map on a device", "export-tiled", "map.tmj", linkToNull, "a device, not a regular file",
       true},
      {"map on a folder", "export-tiled", "map.tmj", folder, "a folder, not a regular file", true},
      {"tileset on a pipe", "export-tiled", "kolo_tiles.tsj", fifo, "a pipe, not a regular file",
       false},
      {"atlas on a device", "export-tiled", "kolo_tiles.png", linkToFull,
       "a device, not a regular file", false},
      {"level on a pipe", "import-tiled", "level_1.json", fifo, "a pipe, not a regular file", true},
      {"level on a device", "import-tiled", "level_1.json", linkToFull,
       "a device, not a regular file", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder scratch;
    const bool exporting = c.command == "export-tiled";
    const std::string input = exporting ? level : WriteEditedMap(scratch, [](nlohmann::json&) {});
    const std::string out = scratch.PathOf(c.viaOption ? c.standing : "map.tmj");
    const std::string standing = scratch.PathOf(c.standing);
    c.make(standing);
    // symlink_status looks at the link itself, so a link replaced by a regular file would be
    // noticed too.
    const fs::file_status before = fs::symlink_status(standing);
    // A pipe no one reads must not hang the run: it is never opened.
    const ToolRun run = RunTool({c.command, input, "-o", out}, 20);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], "kolo-level " + c.command + ": " + (c.viaOption ? "-o " : "") + standing +
                              ": " + c.kind);
    EXPECT_EQ(fs::symlink_status(standing).type(), before.type()) << "left as it stood";
    // Refused before any output: nothing else was written beside it.
    for (const char* other : {"map.tmj", "kolo_tiles.tsj", "kolo_tiles.png", "level_1.json"}) {
      // Skipped for an import, whose folder already holds the kolo_tiles.tsj and the map that
      // WriteEditedMap put there. The obstacle itself is left out because it is meant to exist.
      if (exporting && scratch.PathOf(other) != standing) {
        EXPECT_FALSE(fs::exists(scratch.PathOf(other))) << other;
      }
    }
  }
}

TEST(TiledCommand, AMapThatCannotBeWrittenWholeFailsAndTheOldFilesStay) {
  TempFolder folder;
  const std::string level = (fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json").string();
  const std::string map = folder.Write("map.tmj", "the old map");
  // The tileset, written first, takes far more than 4 KiB; the signal of the limit is left
  // as it is, so a tool that does not ignore it dies in the middle of the write.
  const ToolRun run = RunTool({"export-tiled", level, "-o", map}, 60, UnderAFileSizeLimit(4096));
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_EQ(run.err.size(), 1u);
  // Past the limit, with its signal ignored, write fails with EFBIG; the system's text for that
  // error ends the line.
  EXPECT_EQ(run.err[0], "kolo-level export-tiled: " + folder.PathOf("kolo_tiles.tsj") +
                            ": cannot write: write: File too large");
  EXPECT_EQ(ReadText(map), "the old map");
  // The tileset cut off by the limit must not stay behind, and the atlas must not appear after the
  // failure.
  EXPECT_FALSE(fs::exists(folder.PathOf("kolo_tiles.tsj")));
  EXPECT_FALSE(fs::exists(folder.PathOf("kolo_tiles.png")));
}

TEST(TiledCommand, BadArgumentsAndUnreadableInputExitTwo) {
  TempFolder folder;
  const std::string level = (fs::path(KOLO_ASSETS_DIR) / "Level/level_1.json").string();
  // Each row is to fail for one reason. The test makes no a.tmj, yet the rows naming it expect a
  // line about the arguments, so these are judged before the input is read. --assets is known to
  // export-tiled but not to import-tiled.
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"export-tiled", level}, "kolo-level export-tiled: no output file given (-o FILE)"},
      {{"import-tiled", "-o", "x.json"}, "kolo-level import-tiled: no input file given"},
      {{"import-tiled", "a.tmj", "b.tmj", "-o", "x.json"},
       "kolo-level import-tiled: one file at a time"},
      {{"import-tiled", "a.tmj", "--assets", "d", "-o", "x.json"},
       "kolo-level import-tiled: unknown option \"--assets\""},
      {{"export-tiled", level, "-o", folder.PathOf("m.tmj"), "--assets", folder.PathOf("none")},
       "kolo-level export-tiled: --assets \"" + folder.PathOf("none") +
           "\" holds no game assets (no Level folder)"},
      {{"import-tiled", folder.PathOf("none.tmj"), "-o", folder.PathOf("x.json")},
       "kolo-level import-tiled: " + folder.PathOf("none.tmj") + ": cannot read: no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_EQ(run.err[0], c.line);
  }
  // The output of the --assets row: a folder without assets must stop the export before it writes
  // the map.
  EXPECT_FALSE(fs::exists(folder.PathOf("m.tmj")));
}

}  // namespace
}  // namespace kolo::test
