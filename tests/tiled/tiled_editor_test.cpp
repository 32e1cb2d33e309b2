#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "common/level_file_layout.hpp"
#include "level_tool/tool_runner.hpp"
#include "tiled_fixture.hpp"

// The round trip through the real editor: export, let Tiled load and save the map headless
// (`tiled --export-map json IN OUT`, as a designer's save would), import, and compare with
// the level file. CI installs Debian's `tiled`; without it the test skips and says so.

namespace kolo::test {
namespace {

/// The tiled program: $KOLO_TILED, else the first "tiled" on PATH, else empty.
std::string FindTiled() {
  if (const char* given = std::getenv("KOLO_TILED"); given != nullptr && *given != '\0') {
    return given;
  }
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path == nullptr ? "" : path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "tiled";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

class TiledEditor : public testing::Test {
 protected:
  void SetUp() override {
    _tiled = FindTiled();
    if (_tiled.empty()) {
      GTEST_SKIP() << "tiled is not installed (apt-get install --no-install-recommends tiled): "
                      "the round trip through the editor is not checked here";
    }
    // Tiled keeps settings and a runtime folder under the user's home: give it our own.
    fs::create_directories(_folder.PathOf("home/run"));
    chmod(_folder.PathOf("home/run").c_str(), 0700);
  }

  /// Tiled loads `in` and saves it as JSON to `out`; true when it says it did.
  bool Resave(const std::string& in, const std::string& out, bool embed) {
    const std::string home = _folder.PathOf("home");
    const std::string log = _folder.PathOf("tiled.log");
    const std::string command = "env QT_QPA_PLATFORM=offscreen HOME=" + Quote(home) +
                                " XDG_CONFIG_HOME=" + Quote(home + "/config") +
                                " XDG_RUNTIME_DIR=" + Quote(home + "/run") + " " + Quote(_tiled) +
                                (embed ? " --embed-tilesets" : "") + " --export-map json " +
                                Quote(in) + " " + Quote(out) + " >" + Quote(log) + " 2>&1";
    const int status = std::system(command.c_str());
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(out);
    if (!ok) ADD_FAILURE() << "tiled failed on " << in << ":\n" << ReadText(log);
    return ok;
  }

  /// The level file that export, a save by Tiled into another folder, and import give.
  std::string ThroughTiled(const fs::path& level, bool embed) {
    const std::string map = _folder.PathOf("level.tmj");
    const ToolRun exported = RunTool({"export-tiled", level.string(), "-o", map});
    EXPECT_EQ(exported.exitCode, 0);
    fs::create_directories(_folder.PathOf("saved"));
    const std::string saved = _folder.PathOf("saved/level.tmj");
    fs::remove(saved);
    if (!Resave(map, saved, embed)) return "";
    const fs::path savedFolder = fs::path(saved).parent_path();
    const level::TiledImport imported = level::ImportTiledMap(
        ReadText(saved), saved, [&](const std::string& source, std::string& error) {
          return level::TiledTileset::ReadFile(savedFolder / source, error);
        });
    EXPECT_TRUE(imported.errors.empty()) << imported.errors.front();
    return imported.level ? level::FormatLevelFileByRows(*imported.level) : "";
  }

  std::string _tiled;
  TempFolder _folder;
};

TEST_F(TiledEditor, EveryShippedLevelSavedByTiledComesBackByteForByte) {
  const std::vector<fs::path> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  for (const fs::path& level : levels) {
    SCOPED_TRACE(level.string());
    EXPECT_EQ(ThroughTiled(level, false), ReadText(level));
  }
}

TEST_F(TiledEditor, EveryCodeComesBackWithTheTilesetEmbeddedOrNot) {
  EXPECT_EQ(ThroughTiled(EveryCodeLevel(), false), ReadText(EveryCodeLevel()));
  EXPECT_EQ(ThroughTiled(EveryCodeLevel(), true), ReadText(EveryCodeLevel()));
}

}  // namespace
}  // namespace kolo::test
