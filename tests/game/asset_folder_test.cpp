// Where kolo and kolo-level find their assets: --assets, $KOLO_ASSETS, then the data
// folder at its place from the program's own folder.

#include "asset_folder.hpp"

#include <gtest/gtest.h>

#include "store/temp_folder.hpp"

namespace kolo::cli {
namespace {

namespace fs = std::filesystem;

class AssetFolders : public testing::Test {
 protected:
  AssetFolders() {
    for (const char* name : {"option", "env", "prefix/share/kolo", "usr/share/games/kolo"})
      fs::create_directories(_root.path() / name / "Level");
    for (const char* name : {"prefix/bin", "usr/games", "empty"})
      fs::create_directories(_root.path() / name);
  }
  fs::path At(const char* name) const { return _root.path() / name; }

  /// Every place filled in; a case clears what it leaves out.
  AssetSearch All() const {
    AssetSearch s;
    s.option = At("option");
    s.environment = At("env");
    s.executable = At("prefix/bin/kolo");
    s.fromProgram = "../share/kolo";
    return s;
  }

  test::TempFolder _root;
};

TEST_F(AssetFolders, TheFirstPlaceThatHoldsTheLevelsInOrder) {
  std::string error;
  AssetSearch s = All();
  EXPECT_EQ(FindAssets(s, error), At("option"));
  s.option.reset();
  EXPECT_EQ(FindAssets(s, error), At("env"));
  s.environment.clear();
  EXPECT_EQ(FindAssets(s, error), At("prefix/share/kolo"));
  // Nothing anywhere.
  s.executable = At("empty/kolo");
  EXPECT_FALSE(FindAssets(s, error));
  EXPECT_EQ(error, "no game assets found: give --assets DIR or set KOLO_ASSETS");
}

TEST_F(AssetFolders, TheDataFolderIsFoundWhereTheLayoutPutsItFromTheProgram) {
  std::string error;
  AssetSearch s = All();
  s.option.reset();
  s.environment.clear();
  // A Debian layout: /usr/games/kolo reads /usr/share/games/kolo.
  s.executable = At("usr/games/kolo");
  s.fromProgram = "../share/games/kolo";
  EXPECT_EQ(FindAssets(s, error), At("usr/share/games/kolo"));
  // The same program with the default layout's way finds nothing: the way is the
  // build's, not a guess among known places.
  s.fromProgram = "../share/kolo";
  EXPECT_FALSE(FindAssets(s, error));
}

TEST_F(AssetFolders, AFolderNamedOnPurposeMustHoldTheAssets) {
  std::string error;
  AssetSearch s = All();
  s.option = At("empty");
  EXPECT_FALSE(FindAssets(s, error));
  EXPECT_EQ(error,
            "--assets \"" + At("empty").string() + "\" holds no game assets (no Level folder)");
  s.option.reset();
  s.environment = At("missing");
  EXPECT_FALSE(FindAssets(s, error));
  EXPECT_EQ(error.rfind("KOLO_ASSETS \"", 0), 0u) << error;
}

}  // namespace
}  // namespace kolo::cli
