/*
 * Checks which folder the game keeps a player's data in, and how the files of the older folder
 * "kolo" are copied to "io.kolo.Kolo". DataFolderEnvironment saves the environment variables when
 * a test is built and puts them back when it is destroyed, so the tests and the fixtures derived
 * from it may set them freely. The copy tests start from an old folder with known contents, run
 * CarryOverOldDataFolder, then compare snapshots and ask DefaultDataFolder which folder is in use.
 * The environment belongs to the whole process, so these tests must not run on parallel threads.
 */
#include "store/data_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/data_folder_lock.hpp"
#include "store/preference_store.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

/// Sets or unsets the three variables the data folder depends on, restoring them after.
class DataFolderEnvironment : public testing::Test {
 protected:
  static constexpr const char* kNames[] = {"KOLO_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  // Copies the values into strings, since a later setenv or unsetenv may invalidate the pointer
  // getenv gave. An unset variable is kept as nullopt, apart from one set to an empty string, so
  // both come back as they were.
  DataFolderEnvironment() {
    for (std::size_t i = 0; i < 3; ++i) {
      const char* value = getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  // Runs after a failed assertion too, because ASSERT macros merely return from the test body; one
  // test's folders do not leak into the next.
  ~DataFolderEnvironment() override {
    for (std::size_t i = 0; i < 3; ++i)
      Set(kNames[i], saved_[i]);
  }
  // An empty string leaves the variable set but empty, while nullopt removes it; the "Empty..."
  // cases depend on that difference. The 1 lets setenv overwrite an existing value.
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

// Uses WithParamInterface instead of TestWithParam, which would bring in testing::Test a second
// time beside the one under DataFolderEnvironment.
class DataFolderChoice : public DataFolderEnvironment,
                         public testing::WithParamInterface<FolderCase> {};

TEST_P(DataFolderChoice, FollowsTheFirstUsableVariable) {
  Set("KOLO_DATA_DIR", GetParam().koloDataDir);
  Set("XDG_DATA_HOME", GetParam().xdgDataHome);
  Set("HOME", GetParam().home);
  EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(GetParam().expected));
}

// KOLO_DATA_DIR is expected back as it stands, even relative, while the other two get
// "io.kolo.Kolo" appended. With XDG_DATA_HOME "xdg", which is not absolute, the choice falls to
// HOME, giving "/tmp/home" plus ".local/share/io.kolo.Kolo". The rows rely on there being no saved
// game in a "kolo" folder beside the expected one, as that folder would be picked instead.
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
  // The home in the user database differs between machines, so the shape of the path is checked,
  // not its full value.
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
    // The saved game has to be on disk before the next question: it is what makes the folder
    // passed over above the chosen one.
    store.Flush();
  }
  EXPECT_EQ(DefaultDataFolder(), old);
  EXPECT_EQ(PreferenceStore(DefaultDataFolder()).GetString("SAVE_KEY"), "kept");
  // Even an empty new folder wins over an old one with a saved game. That is why a copy may not
  // appear under this name before it is complete.
  std::filesystem::create_directories(fresh);
  EXPECT_EQ(DefaultDataFolder(), fresh);
}

namespace fs = std::filesystem;

/// Every entry under `folder` (a file's bytes and permissions, "<folder>" or "<other>"
/// for the rest), by its path inside it.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    // Does not follow links, so a link is recorded as "<other>" rather than as its target. A pipe
    // lands there as well and is never opened, which could block.
    const fs::file_status status = entry.symlink_status();
    if (fs::is_regular_file(status)) {
      // The mode is part of the value, in decimal: 0644 gives "420:" and then the bytes. Comparing
      // two snapshots thus catches a changed permission as well as changed contents.
      entries[name] = std::to_string(static_cast<int>(status.permissions())) + ":" +
                      test::ReadText(entry.path());
    } else {
      entries[name] = fs::is_directory(status) ? "<folder>" : "<other>";
    }
  }
  return entries;
}

/// What the player's folder of before held: the saved game and everything else the game
/// wrote for the player, and the game's own data an install under ~/.local put beside it.
void FillOldFolder(const fs::path& old) {
  fs::create_directories(old / "Level");
  {
    PreferenceStore store(old);
    store.SetString("SAVE_KEY", "level 7, 3 lives");
    // ASSERT_TRUE needs a function returning void and leaves this function alone, so the files
    // below are not written if the flush fails.
    ASSERT_TRUE(store.Flush());
  }
  test::WriteText(old / "preferences.json.unreadable-20240102T030405Z", "{ half");
  test::WriteText(old / "kolo.log", "Kolo 0.9\nthe last run\n");
  test::WriteText(old / "kolo.log.1", "the run before\n");
  test::WriteText(old / "events.jsonl", "{\"name\":\"level_start\"}\n");
  test::WriteText(old / "events.jsonl.1", "{\"name\":\"game_start\"}\n");
  test::WriteText(old / "controls.json", R"({"keyboard": {"up": "W"}})");
  // Set outright so that the mode does not hang on the umask; the snapshot comparison then shows
  // whether the copy kept it.
  fs::permissions(old / "controls.json", static_cast<fs::perms>(0644));
  test::WriteText(old / "gamecontrollerdb.txt", "# no pads\n");
  test::WriteText(old / "kolo.lock", "");
  test::WriteText(old / "Level" / "level_1.json", "the game's own level");
  test::WriteText(old / "tiles.json", "the game's own file");
}

// The names from FillOldFolder that a copy must contain. Their number, 8, also stands in the
// expected messages, and "6 files" further down is derived from it, so a new entry has to be added
// in all of these places.
const char* const kPlayersFiles[] = {
    "preferences.json", "preferences.json.unreadable-20240102T030405Z",
    "kolo.log",         "kolo.log.1",
    "events.jsonl",     "events.jsonl.1",
    "controls.json",    "gamecontrollerdb.txt"};

/// The folders a copy is made in beside the new folder, left whole or not.
std::vector<std::string> CopiesIn(const fs::path& share) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(share)) {
    const std::string name = entry.path().filename().string();
    // The leading dot tells a working folder such as ".io.kolo.Kolo.copy-k1LLed" from the finished
    // "io.kolo.Kolo", which does not match.
    if (name.starts_with(".io.kolo.Kolo")) names.push_back(name);
  }
  return names;
}

// The parameter is true for a share folder named by XDG_DATA_HOME and false for one found through
// HOME. The base class is built first, so the variables are saved before this constructor changes
// them.
class OldFolderCopy : public DataFolderEnvironment, public testing::WithParamInterface<bool> {
 protected:
  // With $XDG_DATA_HOME, or without it in the home's .local/share.
  OldFolderCopy() {
    Set("KOLO_DATA_DIR", std::nullopt);
    if (GetParam()) {
      Set("XDG_DATA_HOME", _root.path().string());
      _share = _root.path();
    } else {
      Set("XDG_DATA_HOME", std::nullopt);
      Set("HOME", _root.path().string());
      _share = _root.path() / ".local" / "share";
    }
    _old = _share / "kolo";
    _fresh = _share / "io.kolo.Kolo";
    // Comes last because it needs _old; creating "Level" inside it also makes the missing parents,
    // ".local/share" included.
    FillOldFolder(_old);
  }

  test::TempFolder _root;
  fs::path _share, _old, _fresh;
};

TEST_P(OldFolderCopy, ThePlayersFilesAreCopiedOnceAndTheOldFolderIsLeftAsItWas) {
  const auto before = Snapshot(_old);
  // Without this starting point the copy would prove nothing, so the test stops here if the old
  // folder is not the one in use.
  ASSERT_EQ(DefaultDataFolder(), _old);
  const std::string line = CarryOverOldDataFolder();
  EXPECT_EQ(line, "Data folder: copied the player's 8 files of \"" + _old.string() + "\" to \"" +
                      _fresh.string() + "\", where the game keeps them from now on; \"" +
                      _old.string() + "\" is left as it was");
  EXPECT_EQ(DefaultDataFolder(), _fresh);
  EXPECT_EQ(Snapshot(_old), before) << "the old files, byte for byte";
  // The player's files alone, each as it was: the lock and the game's own data stay.
  std::map<std::string, std::string> expected;
  for (const char* name : kPlayersFiles)
    expected[name] = before.at(name);
  // Comparing whole maps fails on an extra entry as well as on a missing or altered one.
  EXPECT_EQ(Snapshot(_fresh), expected);
  EXPECT_EQ(PreferenceStore(DefaultDataFolder()).GetString("SAVE_KEY"), "level 7, 3 lives");
  EXPECT_TRUE(CopiesIn(_share).empty()) << "no copy left beside it";
  // Never again once the new folder exists, whatever the old one holds then.
  test::WriteText(_old / "controls.json", "changed in the old folder");
  // An empty line means there was nothing to do. A second copy would show in the next check, since
  // controls.json now differs between the folders.
  EXPECT_EQ(CarryOverOldDataFolder(), "");
  EXPECT_EQ(Snapshot(_fresh), expected);
}

// The new folder holds just a log and the old one a saved game, yet the two are not merged.
TEST_P(OldFolderCopy, WithBothFoldersTheNewOneIsPlayedOnAndNothingIsCopied) {
  fs::create_directories(_fresh);
  test::WriteText(_fresh / "kolo.log", "the new folder's log\n");
  const auto before = Snapshot(_fresh);
  EXPECT_EQ(CarryOverOldDataFolder(), "");
  EXPECT_EQ(Snapshot(_fresh), before);
  EXPECT_EQ(DefaultDataFolder(), _fresh);
}

/// CarryOverOldDataFolder in a child whose files may grow to `limit` bytes, as on a disk
/// that fills up; the line it returned, or "child failed".
std::string CarryOverUnderFileSizeLimit(rlim_t limit) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // The limit is set in a child because it applies to the whole process, and a lowered hard limit
  // cannot be raised again without privilege. With SIGXFSZ ignored, a write past the limit fails
  // with an error instead of killing the child. It leaves through _exit, so it runs none of the
  // parent's exit handlers.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(3);
    const std::string line = CarryOverOldDataFolder();
    // A pipe takes any length.
    const bool written =
        ::write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::_exit(written ? 0 : 4);
  }
  ::close(fds[1]);
  // Reading ends when the child's end of the pipe closes, which works because the parent has
  // closed its own copy. Waiting for the child comes afterwards, so a line longer than the pipe
  // holds could not block both sides.
  std::string line;
  char buffer[512];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  // A failed fork is tested first, as waitpid with -1 would wait for any child. The child's own
  // exits 3 and 4 and a death by signal all end in the same answer.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "child failed";
  return line;
}

TEST_P(OldFolderCopy, ACopyThatFailsMidwayLeavesNoFolderAndTheGameOnTheOldOne) {
  // A log larger than the disk takes: its copy fails halfway through.
  test::WriteText(_old / "kolo.log", std::string(64 * 1024, 'l'));
  const auto before = Snapshot(_old);
  // The log has 65536 bytes and the limit is 16384, so its copy breaks off partway. The other
  // files are far smaller, which makes kolo.log the one named in the message.
  const std::string line = CarryOverUnderFileSizeLimit(16 * 1024);
  EXPECT_EQ(line, "Data folder: the player's files of \"" + _old.string() +
                      "\" were not copied to \"" + _fresh.string() +
                      "\" (kolo.log: write: File too large); the game plays on \"" + _old.string() +
                      "\" as before");
  EXPECT_TRUE(CopiesIn(_share).empty()) << "no half folder, nothing to win next time";
  EXPECT_EQ(DefaultDataFolder(), _old);
  EXPECT_EQ(Snapshot(_old), before);
  // The next start tries again, and clears what a copy killed midway left.
  fs::create_directories(_share / ".io.kolo.Kolo.copy-k1LLed");
  test::WriteText(_share / ".io.kolo.Kolo.copy-k1LLed" / "kolo.log", "half");
  // This call runs in the test process, which has no lowered limit, so the large log now fits.
  EXPECT_NE(CarryOverOldDataFolder().find("copied the player's 8 files"), std::string::npos);
  EXPECT_EQ(test::ReadText(_fresh / "kolo.log"), std::string(64 * 1024, 'l'));
  EXPECT_TRUE(CopiesIn(_share).empty());
}

TEST_P(OldFolderCopy, WhatIsNotAFileInAPlayersFilesPlaceIsLeftWithoutBlocking) {
  // If the call does block, SIGALRM ends the whole test program after ten seconds.
  alarm(10);  // a pipe opened to be read would wait for ever
  // The regular file has to go first, because mkfifo fails on a name that exists.
  fs::remove(_old / "kolo.log.1");
  ASSERT_EQ(::mkfifo((_old / "kolo.log.1").c_str(), 0600), 0);
  fs::remove(_old / "events.jsonl.1");
  fs::create_directory(_old / "events.jsonl.1");
  // Of the 8 files, one is now a pipe and one a folder, which leaves 6. Skipping them does not
  // make the copy fail.
  EXPECT_NE(CarryOverOldDataFolder().find("copied the player's 6 files"), std::string::npos);
  // Cancels the timer, which would otherwise go off during a later test.
  alarm(0);
  EXPECT_FALSE(fs::exists(_fresh / "kolo.log.1"));
  EXPECT_FALSE(fs::exists(_fresh / "events.jsonl.1"));
  EXPECT_EQ(test::ReadText(_fresh / "kolo.log"), "Kolo 0.9\nthe last run\n");
}

TEST_P(OldFolderCopy, WhileAnotherGamePlaysOnTheOldFolderNothingIsCopied) {
  std::string error;
  // Held in a variable until the test ends, so the folder is still locked while the copy is tried.
  const std::optional<DataFolderLock> running = DataFolderLock::Acquire(_old, error);
  ASSERT_TRUE(running) << error;
  EXPECT_EQ(CarryOverOldDataFolder(),
            "Data folder: the player's files of \"" + _old.string() + "\" were not copied to \"" +
                _fresh.string() + "\" (another kolo is running on it); the game plays on \"" +
                _old.string() + "\" as before");
  EXPECT_FALSE(fs::exists(_fresh));
  EXPECT_TRUE(CopiesIn(_share).empty());
}

TEST_P(OldFolderCopy, TheGamesOwnVariableIsFollowedAsItStandsWithNothingCopied) {
  // Names the very folder that would otherwise be copied from, so an empty answer comes from the
  // variable and not from a lack of files.
  Set("KOLO_DATA_DIR", _old.string());
  EXPECT_EQ(CarryOverOldDataFolder(), "");
  EXPECT_EQ(DefaultDataFolder(), _old);
  EXPECT_FALSE(fs::exists(_fresh));
}

INSTANTIATE_TEST_SUITE_P(Share, OldFolderCopy, testing::Bool(), [](const auto& paramInfo) {
  return std::string(paramInfo.param ? "XdgDataHome" : "HomeLocalShare");
});

TEST_F(DataFolderEnvironment, DefaultStoreLivesInTheDataFolder) {
  test::TempFolder temp;
  Set("KOLO_DATA_DIR", temp.path().string());
  {
    // Given no folder, just a callback for its log lines, the store has to find the folder through
    // the environment.
    PreferenceStore store([](std::string_view) {});
    EXPECT_EQ(store.FilePath(), temp.path() / "preferences.json");
    store.SetInt("MUTE_KEY", 1);
    ASSERT_TRUE(store.Flush());
  }
  // A second store, given the folder outright, reads the value back from disk, so the first one
  // must have written there.
  EXPECT_EQ(PreferenceStore(temp.path()).GetInt("MUTE_KEY"), 1);
}

}  // namespace
}  // namespace kolo
