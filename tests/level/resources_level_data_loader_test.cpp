/*
 * Exercises the level loader against real files: how a sub path and a name become a file, and what
 * is reported when loading fails. The fixture gives a test its own assets folder, fills it through
 * Write and removes it afterwards. A missing file gives no level and an empty lastError, while a
 * refused one gives no level and a line of text, so the tests check both. The last test leaves the
 * fixture aside and loads the real assets.
 */
#include "level/resources_level_data_loader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "level/kolo_const.hpp"
#include "level/level_file.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

/// An assets folder of its own under the system's temporary folder, removed afterwards.
class LoaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep test processes that run at the same time out of each other's
    // folders.
    _root = fs::temp_directory_path() /
            (std::string("kolo_level_loader_") + info->name() + "_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would otherwise add files to this
    // test.
    fs::remove_all(_root);
    fs::create_directories(_root / "Level");
  }
  void TearDown() override { fs::remove_all(_root); }

  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((_root / relative).parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // loader opens the file. Binary mode keeps the bytes unchanged.
    std::ofstream(_root / relative, std::ios::binary) << text;
  }

  // A two-cell map, one free cell and one exit, which is enough for the parser to accept it.
  static std::string LevelText(int number) {
    LevelData level;
    level.level = number;
    level.mTileMapWidth = 2;
    level.mTileMapHeight = 1;
    level.tileMap = {0, 9};
    return FormatLevelDataConfig(level);
  }

  fs::path _root;
};

TEST_F(LoaderFixture, SubPathAndNameGiveTheFile) {
  Write("Level/level_1.json", LevelText(1));
  ResourcesLevelDataLoader loader(_root, "Level");
  const auto level = loader.LoadLevel("level_1");
  ASSERT_TRUE(level.has_value()) << loader.lastError();
  EXPECT_EQ(level->level, 1);
  EXPECT_TRUE(loader.lastError().empty());
}

struct PathCase {
  std::optional<std::string> subPath;
  const char* name;
  const char* expected;
};

class ResourcePathRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcePathRule, JoinsWithASlashOnlyWhenTheSubPathHasText) {
  EXPECT_EQ(ResourcesLevelDataLoader::ResourcePath(GetParam().subPath, GetParam().name),
            GetParam().expected);
}

// An absent sub path and an empty one give the same result; neither may leave a leading slash,
// which would make the path absolute.
INSTANTIATE_TEST_SUITE_P(Paths, ResourcePathRule,
                         ::testing::Values(PathCase{"Level", "level_1", "Level/level_1"},
                                           PathCase{std::string(), "level_1", "level_1"},
                                           PathCase{std::nullopt, "level_1", "level_1"},
                                           PathCase{"A/B", "c", "A/B/c"}));

TEST_F(LoaderFixture, EmptyOrNoSubPathReadsTheNameAtTheRoot) {
  Write("level_2.json", LevelText(2));
  for (const auto& sub : {std::optional<std::string>(), std::optional<std::string>("")}) {
    ResourcesLevelDataLoader loader(_root, sub);
    const auto level = loader.LoadLevel("level_2");
    ASSERT_TRUE(level.has_value()) << loader.lastError();
    EXPECT_EQ(level->level, 2);
  }
}

TEST_F(LoaderFixture, MissingFileGivesNoneAndNoErrorLine) {
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("level_9").has_value());
  EXPECT_TRUE(loader.lastError().empty());
}

TEST_F(LoaderFixture, RefusedFileGivesNoneAndTheParserLineNamingTheFile) {
  Write("Level/level_3.json", "{\"value\": 3}");
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("level_3").has_value());
  // The parser's line starts with the full path of the file, not with the resource name.
  const std::string file = (_root / "Level/level_3.json").string();
  EXPECT_EQ(loader.lastError(), file + ": \"value\" is not an object");
}

TEST_F(LoaderFixture, ErrorLineIsClearedByTheNextLoad) {
  Write("Level/level_3.json", "nope");
  Write("Level/level_1.json", LevelText(1));
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("level_3").has_value());
  EXPECT_FALSE(loader.lastError().empty());
  EXPECT_TRUE(loader.LoadLevel("level_1").has_value());
  EXPECT_TRUE(loader.lastError().empty());
}

TEST_F(LoaderFixture, AFolderInPlaceOfTheFileIsAnError) {
  fs::create_directories(_root / "Level/level_4.json");
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("level_4").has_value());
  EXPECT_NE(loader.lastError().find("not a readable file"), std::string::npos);
}

TEST_F(LoaderFixture, AnOversizedFileIsRefusedUnread) {
  // One byte over the limit. Spaces alone are not valid JSON either, so the expected text shows
  // that the size was the reason.
  Write("Level/big.json", std::string(ResourcesLevelDataLoader::kMaxFileBytes + 1, ' '));
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("big").has_value());
  EXPECT_NE(loader.lastError().find("larger than"), std::string::npos);
}

TEST_F(LoaderFixture, APipeOrADeviceInPlaceOfTheFileIsRefusedAtOnce) {
  // When the time runs out, the signal ends the process.
  alarm(10);  // a blocking open fails the test instead of hanging the suite
  // Opening a pipe for reading normally waits until something opens it for writing, and here
  // nothing does.
  ASSERT_EQ(::mkfifo((_root / "Level/level_5.json").c_str(), 0600), 0);
  // Reading /dev/zero never reaches an end. The link must be judged by its target, hence "a
  // device" in the expected text.
  fs::create_symlink("/dev/zero", _root / "Level/level_6.json");
  ResourcesLevelDataLoader loader(_root, "Level");
  EXPECT_FALSE(loader.LoadLevel("level_5").has_value());
  EXPECT_NE(loader.lastError().find("level_5.json: not a readable file (a pipe, not a regular "
                                    "file)"),
            std::string::npos)
      << loader.lastError();
  EXPECT_FALSE(loader.LoadLevel("level_6").has_value());
  EXPECT_NE(loader.lastError().find("level_6.json: not a readable file (a device, not a regular "
                                    "file)"),
            std::string::npos)
      << loader.lastError();
  // Cancels the timer, which would otherwise end the process during a later test.
  alarm(0);
}

struct EscapeCase {
  const char* subPath;
  const char* name;
};

// LoaderFixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LoaderRefusesEscapes : public LoaderFixture,
                             public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(LoaderRefusesEscapes, ResourcePathsThatLeaveTheAssetsFolder) {
  Write("Level/outside.json", LevelText(5));  // reachable from "Level/x" only by going up
  // Makes the folder Level/x exist, so that a step up from it would really resolve on disk.
  Write("Level/x/keep.json", LevelText(6));
  ResourcesLevelDataLoader loader(_root, GetParam().subPath);
  EXPECT_FALSE(loader.LoadLevel(GetParam().name).has_value());
  // A file that is merely missing leaves lastError empty, so this text proves the path itself was
  // refused.
  EXPECT_NE(loader.lastError().find("not inside the assets folder"), std::string::npos);
}

// Going up is refused even where the target lies inside the assets folder: "Level/.." with
// "Level/outside" leads back to an existing file. Absolute paths matter because joining one to a
// folder with the filesystem library discards the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, LoaderRefusesEscapes,
    ::testing::Values(EscapeCase{"Level/x", "../outside"}, EscapeCase{"Level/x", "a/../../outside"},
                      EscapeCase{"Level/x", ".."}, EscapeCase{"Level/x", "..\\outside"},
                      EscapeCase{"", ""}, EscapeCase{"", "/etc/hostname"},
                      EscapeCase{"/tmp", "level_1"}, EscapeCase{"Level/..", "Level/outside"}));

TEST(LoaderOnAssets, EveryShippedLevelFileIsPlayable) {
  // The game loads "Level/level_<n>"; each file present must read, and carry its number.
  ResourcesLevelDataLoader loader(KOLO_ASSETS_DIR, "Level");
  int found = 0;
  for (int n = 1; n <= KoloConst::MAX_LEVEL; ++n) {
    const auto level = loader.LoadLevel("level_" + std::to_string(n));
    EXPECT_TRUE(loader.lastError().empty()) << loader.lastError();
    // A missing number is skipped; a file that exists but is refused has already failed the check
    // above.
    if (!level) continue;
    ++found;
    EXPECT_EQ(level->level, n);
  }
  // Without this, a wrong assets folder would pass, as every level would simply be missing.
  EXPECT_GE(found, 1);
}

}  // namespace
}  // namespace kolo
