#include "store/data_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "store/preference_store.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

/// Sets or unsets the three variables the data folder depends on, restoring them after.
class DataFolderEnvironment : public testing::Test {
 protected:
  static constexpr const char* kNames[] = {"KOLO_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  DataFolderEnvironment() {
    for (std::size_t i = 0; i < 3; ++i) {
      const char* value = getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~DataFolderEnvironment() override {
    for (std::size_t i = 0; i < 3; ++i)
      Set(kNames[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::optional<std::string> saved_[3];
};

struct FolderCase {
  const char* name;
  std::optional<std::string> koloDataDir;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

class DataFolderChoice : public DataFolderEnvironment,
                         public testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderChoice, FollowsTheFirstUsableVariable) {
  Set("KOLO_DATA_DIR", GetParam().koloDataDir);
  Set("XDG_DATA_HOME", GetParam().xdgDataHome);
  Set("HOME", GetParam().home);
  EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(GetParam().expected));
}

const FolderCase kFolders[] = {
    {"OwnVariableFirst", "/tmp/own", "/tmp/xdg", "/tmp/home", "/tmp/own"},
    {"OwnVariableMayBeRelative", "rel/dir", "/tmp/xdg", "/tmp/home", "rel/dir"},
    {"EmptyOwnVariableIgnored", "", "/tmp/xdg", "/tmp/home", "/tmp/xdg/io.kolo.Kolo"},
    {"XdgDataHome", std::nullopt, "/tmp/xdg", "/tmp/home", "/tmp/xdg/io.kolo.Kolo"},
    {"RelativeXdgIgnored", std::nullopt, "xdg", "/tmp/home", "/tmp/home/.local/share/io.kolo.Kolo"},
    {"EmptyXdgIgnored", std::nullopt, "", "/tmp/home", "/tmp/home/.local/share/io.kolo.Kolo"},
    {"Home", std::nullopt, std::nullopt, "/tmp/home", "/tmp/home/.local/share/io.kolo.Kolo"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderChoice, testing::ValuesIn(kFolders),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DataFolderEnvironment, WithoutHomeTheUserDatabaseGivesTheFolder) {
  Set("KOLO_DATA_DIR", std::nullopt);
  Set("XDG_DATA_HOME", std::nullopt);
  Set("HOME", std::nullopt);
  const std::filesystem::path folder = DefaultDataFolder();
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder.filename(), "io.kolo.Kolo");
}

TEST_F(DataFolderEnvironment, APlayersFolderFromBeforeIsReadOnUntilTheNewOneExists) {
  test::TempFolder share;
  Set("KOLO_DATA_DIR", std::nullopt);
  Set("XDG_DATA_HOME", share.path().string());
  const std::filesystem::path old = share.path() / "kolo";
  const std::filesystem::path fresh = share.path() / "io.kolo.Kolo";
  // The game's own data installed under ~/.local: a folder "kolo" without a saved game.
  std::filesystem::create_directories(old / "Level");
  EXPECT_EQ(DefaultDataFolder(), fresh);
  // A player's folder of before: its saved game is found where it is, never moved.
  {
    PreferenceStore store(old);
    store.SetString("SAVE_KEY", "kept");
    store.Flush();
  }
  EXPECT_EQ(DefaultDataFolder(), old);
  EXPECT_EQ(PreferenceStore(DefaultDataFolder()).GetString("SAVE_KEY"), "kept");
  std::filesystem::create_directories(fresh);
  EXPECT_EQ(DefaultDataFolder(), fresh);
}

TEST_F(DataFolderEnvironment, DefaultStoreLivesInTheDataFolder) {
  test::TempFolder temp;
  Set("KOLO_DATA_DIR", temp.path().string());
  {
    PreferenceStore store([](std::string_view) {});
    EXPECT_EQ(store.FilePath(), temp.path() / "preferences.json");
    store.SetInt("MUTE_KEY", 1);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(PreferenceStore(temp.path()).GetInt("MUTE_KEY"), 1);
}

}  // namespace
}  // namespace kolo
