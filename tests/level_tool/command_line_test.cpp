// kolo-level's command line: every verb's help, the version, and the refusals every verb
// shares, through the program itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_runner.hpp"

namespace kolo::test {
namespace {

// The first two tests loop over this list, so a new verb is covered by them only once it is added
// here.
const char* const kVerbs[] = {"check", "solve", "prove", "draw", "export-tiled", "import-tiled"};

// Twelve runs, six verbs with two spellings of the flag. No level_1.json is written for them, so
// help must be answered before the file is opened.
TEST(LevelToolCommandLine, EveryVerbAnswersHelpWithItsOwnUsage) {
  for (const char* verb : kVerbs) {
    for (const char* flag : {"--help", "-h"}) {
      // Both loops share the checks below; this puts the verb and the flag into a failure's
      // message.
      SCOPED_TRACE(std::string(verb) + " " + flag);
      // Also after a file: help is help wherever it stands, and never a file's name.
      const ToolRun run = RunTool({verb, "level_1.json", flag});
      EXPECT_EQ(run.exitCode, 0);
      // The message is built only when the check fails, and then there is a first line to show.
      EXPECT_TRUE(run.err.empty()) << run.err.front();
      ASSERT_FALSE(run.out.empty());
      // The space after the verb keeps a longer word that merely begins with it from matching.
      EXPECT_EQ(run.out[0].rfind(std::string("Usage: kolo-level ") + verb + " ", 0), 0u)
          << run.out[0];
      // The line may stand anywhere in the help, so it is searched for by its beginning.
      const auto status = std::find_if(run.out.begin(), run.out.end(), [](const std::string& l) {
        return l.rfind("Exit status: 0 when", 0) == 0;
      });
      EXPECT_NE(status, run.out.end());
    }
  }
}

// Looks for each verb as a row of the tool's own help, indented by two spaces and followed by at
// least one.
TEST(LevelToolCommandLine, TheToolsHelpListsEveryVerbAndSaysItsVersion) {
  const ToolRun help = RunTool({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  for (const char* verb : kVerbs) {
    const std::string row = std::string("  ") + verb + " ";
    EXPECT_TRUE(std::any_of(help.out.begin(), help.out.end(), [&row](const std::string& l) {
      return l.rfind(row, 0) == 0;
    })) << verb;
  }
  // The bare word is a second spelling of the flag and must give the same text.
  EXPECT_EQ(RunTool({"help"}).out, help.out);
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version comes from the build, so this line needs no change when the number does.
  EXPECT_EQ(version.out,
            std::vector<std::string>{std::string("kolo-level ") + KOLO_PROJECT_VERSION});
}

TEST(LevelToolCommandLine, TheToolsExitStatusesAreEachVerbsAndEachMeansOneThing) {
  // A script reads the status alone: prove's "undecided" (3) must not be an internal error.
  const ToolRun help = RunTool({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  // Finds the help line of one status by its indent and the two spaces after the number, or gives
  // an empty string when there is none.
  const auto row = [&help](const std::string& code) {
    const auto at = std::find_if(help.out.begin(), help.out.end(), [&code](const std::string& l) {
      return l.rfind("  " + code + "  ", 0) == 0;
    });
    return at == help.out.end() ? std::string() : *at;
  };
  EXPECT_NE(row("1").find("prove finds a trap"), std::string::npos) << row("1");
  EXPECT_NE(row("3").find("prove ran out of its budget"), std::string::npos) << row("3");
  // An empty row would pass this check; the one above it fails first if the row for 3 is absent.
  EXPECT_EQ(row("3").find("internal"), std::string::npos) << row("3");
  EXPECT_NE(row("4").find("an internal error"), std::string::npos) << row("4");
}

// Each row is a command line that must be refused before any work is done. The rows also fix finer
// points: an option one verb knows is unknown to another, and --budget 5 followed by --budget=6
// counts as the same option given twice.
TEST(LevelToolCommandLine, RefusesWhatNoVerbTakesWithOneLineAndStatusTwo) {
  TempFolder folder("kolo-level-args");
  // A real, readable level, so that a refusal can only come from the arguments.
  const std::string level =
      (std::filesystem::path(KOLO_ASSETS_DIR) / "Level/level_1.json").string();
  // Neither file is created here; they only serve as output names and are looked for at the end.
  const std::string a = folder.PathOf("a.txt");
  const std::string b = folder.PathOf("b.txt");
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--bogus"}, "kolo-level: unknown command \"--bogus\""},
      {{"check", "--bogus", level}, "kolo-level check: unknown option \"--bogus\""},
      {{"check", level, "-x"}, "kolo-level check: unknown option \"-x\""},
      {{"solve", level, "-o"}, "kolo-level solve: -o needs a value"},
      {{"solve", level, "--budget=", "-o", a},
       "kolo-level solve: --budget wants seconds above 0 and at most 86400, not \"\""},
      {{"solve", level, "-o", a, "-o", b}, "kolo-level solve: -o given twice"},
      {{"solve", level, "--budget", "5", "--budget=6"}, "kolo-level solve: --budget given twice"},
      {{"solve", level, "--scale", "2"}, "kolo-level solve: unknown option \"--scale\""},
      {{"draw", level, "-o", a, "--assets"}, "kolo-level draw: --assets needs a value"},
      {{"draw", level, "-o", a, "--scale=0"},
       "kolo-level draw: --scale wants a whole number 1..8, not \"0\""},
      {{"export-tiled", level, "-o", a, "--budget", "2"},
       "kolo-level export-tiled: unknown option \"--budget\""},
      {{"export-tiled", "-o", a}, "kolo-level export-tiled: no input file given"},
      {{"import-tiled"}, "kolo-level import-tiled: no input file given"},
      {{"import-tiled", "m.tmj"}, "kolo-level import-tiled: no output file given (-o FILE)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty());
    ASSERT_FALSE(run.err.empty());
    // Only the first line is fixed, so the tool may add a hint after it.
    EXPECT_EQ(run.err[0], c.line);
  }
  // Several rows name these files as output, so finding one would mean that a refused command had
  // still written.
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_FALSE(std::filesystem::exists(b));
}

TEST(LevelToolCommandLine, AVerbGivenATiledMapSaysHowToMakeALevelOfIt) {
  // kolo --level plays a map; the other verbs read level files, and a map given to them
  // said only 'missing field "value"'.
  TempFolder folder("kolo-level-map");
  const std::string level =
      (std::filesystem::path(KOLO_ASSETS_DIR) / "Level/level_1.json").string();
  const std::string map = folder.PathOf("level_1.tmj");
  // The map comes from the tool's own export. Without it the runs below would fail for a missing
  // file instead, so the test stops here.
  ASSERT_EQ(RunTool({"export-tiled", level, "-o", map}).exitCode, 0);
  const std::string hint =
      ": missing field \"value\" (a Tiled map: kolo-level import-tiled MAP -o FILE makes a "
      "level file of it)";
  // check puts the path first in its errors, while the other three put their own name before it.
  const struct {
    std::vector<std::string> args;
    std::string prefix;
  } cases[] = {
      {{"check", map}, ""},
      {{"solve", map}, "kolo-level solve: "},
      {{"prove", map}, "kolo-level prove: "},
      {{"draw", map, "-o", folder.PathOf("map.png")}, "kolo-level draw: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.err.empty());
    // The last line is compared, so other lines may come before it.
    EXPECT_EQ(run.err.back(), c.prefix + map + hint);
  }
  // A level file of any name is read as a level.
  const std::string named = folder.PathOf("level_1.tmj");
  // This is the same path as the map above, so the copy must be allowed to overwrite it. The name
  // still ends in .tmj while the content is now a level.
  std::filesystem::copy_file(level, named, std::filesystem::copy_options::overwrite_existing);
  // The content decides, not the ending. A warning about the name would not change the status.
  EXPECT_EQ(RunTool({"check", named}).exitCode, 0);
}

}  // namespace
}  // namespace kolo::test
