// Where kolo finds its assets: --assets, $KOLO_ASSETS, the build tree, the installed share.

#include "asset_folder.hpp"

#include <gtest/gtest.h>

#include "store/temp_folder.hpp"

namespace kolo::app {
namespace {

namespace fs = std::filesystem;

class AssetFolders : public testing::Test {
 protected:
  AssetFolders() {
    for (const char* name : {"option", "env", "source/assets", "prefix/share/kolo"})
      fs::create_directories(_root.path() / name / "Level");
    fs::create_directories(_root.path() / "prefix" / "bin");
    fs::create_directories(_root.path() / "build" / "app");
    fs::create_directories(_root.path() / "empty");
  }
  fs::path At(const char* name) const { return _root.path() / name; }

  /// Every place filled in; a case clears what it leaves out.
  AssetSearch All() const {
    AssetSearch s;
    s.option = At("option");
    s.environment = At("env");
    s.buildTreeAssets = At("source/assets");
    s.buildTree = At("build");
    s.executable = At("build/app/kolo");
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
  EXPECT_EQ(FindAssets(s, error), At("source/assets"));
  // Installed: outside the build tree, the share folder beside bin/ wins over the
  // source tree the program was built from.
  s.executable = At("prefix/bin/kolo");
  EXPECT_EQ(FindAssets(s, error), At("prefix/share/kolo"));
  // Nothing anywhere.
  s.executable = At("empty/kolo");
  EXPECT_FALSE(FindAssets(s, error));
  EXPECT_EQ(error, "no game assets found: give --assets DIR or set KOLO_ASSETS");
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
}  // namespace kolo::app
