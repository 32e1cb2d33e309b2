/*
 * Checks when the hook installed by SetDurableChangeHook runs: after a file was replaced or moved
 * aside, but not after a failure or a flush with nothing new. Each call appends one entry to
 * `seen`, so its size is the number of calls and its entries are the successive contents of
 * `file`. SetUp keeps the hook that was installed before, and TearDown puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "store/durable_file.hpp"
#include "store/preference_store.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

/// Counts the hook's calls and, at each, what the file held then: the browser copies the
/// folder at exactly that moment, so the new contents must already be in place.
class DurableChangeHookTest : public testing::Test {
 protected:
  void SetUp() override {
    // The hook captures the fixture, so it must be uninstalled before the fixture is destroyed.
    _previous = SetDurableChangeHook([this] { seen.push_back(ReadText(file)); });
  }
  void TearDown() override { SetDurableChangeHook(std::move(_previous)); }

  TempFolder folder;
  // Built from `folder`, so it must stay declared after it.
  fs::path file = folder.path() / "store.json";
  std::vector<std::string> seen;

 private:
  std::function<void()> _previous;
};

TEST_F(DurableChangeHookTest, RunsOnceForEachReplacementWithTheNewContentsInPlace) {
  ASSERT_EQ(ReplaceFileDurably(file, "first"), "");
  ASSERT_EQ(ReplaceFileDurably(file, "second"), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DurableChangeHookTest, DoesNotRunWhenTheReplacementFailed) {
  // A plain file cannot be a parent folder, so the replacement fails even when the test runs as
  // root.
  WriteText(folder.path() / "blocker", "a file where the folder would be");
  const std::string error = ReplaceFileDurably(folder.path() / "blocker" / "store.json", "x");
  EXPECT_NE(error, "");
  EXPECT_TRUE(seen.empty());
}

TEST_F(DurableChangeHookTest, RunsWhenAFileIsMovedAsideButNotWhenThereIsNone) {
  WriteText(file, "broken");
  const MoveAsideResult moved = MoveFileAside(file, "unreadable");
  ASSERT_EQ(moved.error, "");
  EXPECT_EQ(seen.size(), 1u);
  // The first move took the file away, so this one has nothing to move and must leave the count at
  // 1.
  EXPECT_FALSE(MoveFileAside(file, "unreadable").error.empty());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DurableChangeHookTest, EveryStoreFlushThatWritesRunsItAndAFlushWithNothingNewDoesNot) {
  PreferenceStore store(folder.path(), [](std::string_view) {});
  // The hook reads `file` at each call, so pointing it at the store's file now is enough for
  // `seen` to record what the flush wrote.
  file = folder.path() / PreferenceStore::kFileName;
  store.SetInt("level", 3);
  ASSERT_TRUE(store.Flush());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("level"), std::string::npos);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DurableChangeHookTest, SettingAnEmptyHookStopsTheCallsAndHandsBackTheOldOne) {
  std::function<void()> old = SetDurableChangeHook({});
  ASSERT_TRUE(static_cast<bool>(old));
  ASSERT_EQ(ReplaceFileDurably(file, "quiet"), "");
  EXPECT_TRUE(seen.empty());
  SetDurableChangeHook(std::move(old));
  ASSERT_EQ(ReplaceFileDurably(file, "heard"), "");
  EXPECT_EQ(seen, std::vector<std::string>{"heard"});
}

}  // namespace
}  // namespace kolo
