/*
 * Drives a preference store against a real temporary folder: values are set and flushed, then read
 * through another store opened on the same folder, so the file is tested and not just memory.
 * Stores opened through the fixture share one log, and many tests count its lines as closely as
 * they check values. Later tests plant damaged, oversized or wrong-kind content at the store's
 * path, then check that it survives, either under a new name or left in place. Such content has to
 * be planted before the store is opened, because reading and moving aside happen at opening.
 */
#include "store/preference_store.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../support/memory_limit.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;
using testing::HasSubstr;

class PreferenceStoreTest : public testing::Test {
 protected:
  // Every call builds a separate store on the same folder, so only the file carries values from
  // one to the next. The log callback captures this fixture, so a store must not outlive it.
  PreferenceStore Open() {
    return PreferenceStore(folder_.path(),
                           [this](std::string_view line) { log_.emplace_back(line); });
  }
  fs::path StoreFile() const { return folder_.path() / PreferenceStore::kFileName; }
  /// Every file in the folder other than the store file.
  std::vector<fs::path> OtherFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      // Folders and pipes count as well as files. Directory iteration has no fixed order, so a
      // caller that expects several entries must not rely on their positions.
      if (entry.path() != StoreFile()) files.push_back(entry.path());
    }
    return files;
  }

  TempFolder folder_;
  // Collects from all stores opened through Open() and is not cleared within a test, so a size
  // check covers each opening and flush up to that point.
  std::vector<std::string> log_;
};

TEST_F(PreferenceStoreTest, MissingFileGivesAnEmptyStoreAndNoLog) {
  PreferenceStore store = Open();
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
  EXPECT_EQ(store.GetString("SAVE_KEY"), "");
  EXPECT_EQ(store.GetFloat("Volume", 1.0f), 1.0f);
  EXPECT_EQ(store.FilePath(), StoreFile());
  // A missing file is the normal state of a first start, so it must not be reported as a fault.
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, FlushedValuesOfEveryTypeReadBackInANewStore) {
  {
    // The inner scope destroys this store before the next one opens, which leaves the file as the
    // only source of the values read below.
    PreferenceStore store = Open();
    EXPECT_TRUE(store.SetString("SAVE_KEY", R"({"level":3})"));
    EXPECT_TRUE(store.SetInt("MUTE_KEY", 1));
    EXPECT_TRUE(store.SetFloat("Volume", 0.3f));
    EXPECT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store = Open();
  EXPECT_EQ(store.GetString("SAVE_KEY"), R"({"level":3})");
  EXPECT_EQ(store.GetInt("MUTE_KEY"), 1);
  // 0.3 has no exact binary form, so exact equality holds only if the file carries enough digits
  // to give back the same float.
  EXPECT_EQ(store.GetFloat("Volume", 1.0f), 0.3f);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTest, ChangesWithoutFlushAreNotInTheFile) {
  {
    PreferenceStore store = Open();
    store.SetInt("MUTE_KEY", 1);
    ASSERT_TRUE(store.Flush());
    // These two changes are still pending when the store is destroyed. The checks below would fail
    // if the destructor saved them.
    store.SetInt("MUTE_KEY", 0);
    store.SetString("SAVE_KEY", "x");
  }
  PreferenceStore store = Open();
  EXPECT_EQ(store.GetInt("MUTE_KEY"), 1);
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
}

TEST_F(PreferenceStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
  PreferenceStore store = Open();
  store.SetInt("int", 7);
  store.SetFloat("float", 2.5f);
  store.SetString("string", "9");
  // The defaults differ from the stored values so that a silent conversion would show: reading
  // 2.5f as an int must give -1, not 2.
  EXPECT_EQ(store.GetString("int", "d"), "d");
  EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetString("float", "d"), "d");
  EXPECT_EQ(store.GetInt("string", -1), -1);
  EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
  // HasKey ignores the type, so a key can be present while a getter of another type returns its
  // default.
  EXPECT_TRUE(store.HasKey("int"));
  EXPECT_TRUE(store.HasKey("float"));
  EXPECT_TRUE(store.HasKey("string"));
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
  PreferenceStore store = Open();
  store.SetString("key", "text");
  // The int must take the place of the string rather than join it: an entry with two types in the
  // file is dropped at the next opening.
  store.SetInt("key", 4);
  ASSERT_TRUE(store.Flush());
  PreferenceStore reopened = Open();
  EXPECT_EQ(reopened.GetInt("key"), 4);
  EXPECT_EQ(reopened.GetString("key", "none"), "none");
}

TEST_F(PreferenceStoreTest, DeletedKeyStaysDeletedAfterFlush) {
  PreferenceStore store = Open();
  store.SetString("SAVE_KEY", "x");
  store.SetInt("MUTE_KEY", 1);
  ASSERT_TRUE(store.Flush());
  store.DeleteKey("SAVE_KEY");
  // Deleting a key that was never set must do no harm; the flush below still has to succeed.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
  ASSERT_TRUE(store.Flush());
  PreferenceStore reopened = Open();
  EXPECT_FALSE(reopened.HasKey("SAVE_KEY"));
  EXPECT_EQ(reopened.GetInt("MUTE_KEY"), 1);
}

TEST_F(PreferenceStoreTest, KeysWithOddCharactersSurviveTheFile) {
  // Covers characters that need escaping, multi-byte UTF-8, text that itself looks like JSON, and
  // the file's own field names used as keys. The length 10 keeps the zero byte and what follows
  // it, which a plain char pointer would cut off.
  const std::vector<std::string> keys = {
      "",
      " ",
      "a\"b",
      "back\\slash",
      "line\nbreak\ttab\r",
      std::string("nul\0inside", 10),
      "\x01\x1f\x7f",
      "ключ",
      "🎱 ball",
      "{\"json\":[1,2]}",
      "values",
      "kolo-preferences",
      std::string(5000, 'k'),
  };
  {
    PreferenceStore store = Open();
    // Each key stores its index plus one, 1 to 13, so two keys that merged in the file would show
    // up as a wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 1)) << i;
    }
    ASSERT_TRUE(store.Flush());
  }
  PreferenceStore store = Open();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  }
  // This key would exist if the one with a zero byte inside had been cut short there.
  EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(PreferenceStoreTest, RefusesWhatTheFileCannotHold) {
  PreferenceStore store = Open();
  store.SetInt("Volume", 3);
  // The byte strings here and in the next two lines are not valid UTF-8: a byte that never occurs
  // in it, an overlong form, and an encoded surrogate.
  EXPECT_FALSE(store.SetString("\xff", "v"));
  EXPECT_FALSE(store.SetInt("\xc0\xaf", 1));
  EXPECT_FALSE(store.SetString("SAVE_KEY", "bad \xed\xa0\x80 text"));
  // JSON has no number for NaN or infinity, so a float must be finite to be stored.
  EXPECT_FALSE(store.SetFloat("Volume", std::nanf("")));
  EXPECT_FALSE(store.SetFloat("Volume", std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(store.HasKey("\xff"));
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
  // A refused set leaves the earlier value alone, even though the attempt was made with another
  // type.
  EXPECT_EQ(store.GetInt("Volume"), 3);
  EXPECT_TRUE(store.Flush());
}

TEST_F(PreferenceStoreTest, FlushCreatesTheFolderAndAFileOnlyTheUserCanRead) {
  // Neither level exists yet, so the flush has to create the parent as well as the folder itself.
  const fs::path nested = folder_.path() / "a" / "b";
  PreferenceStore store(nested, [](std::string_view) {});
  store.SetInt("MUTE_KEY", 1);
  ASSERT_TRUE(store.Flush());
  struct stat info {};
  ASSERT_EQ(::stat((nested / PreferenceStore::kFileName).c_str(), &info), 0);
  // The mask drops the file type bits from st_mode; 0600 is read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PreferenceStoreTest, FailedFlushKeepsTheValuesAndLogsTheFailureOnce) {
  // A plain file in the middle of the path makes creating the folder fail for root too, which
  // taking away permissions would not.
  WriteText(folder_.path() / "plain", "a file where the folder should be");
  PreferenceStore store(folder_.path() / "plain" / "kolo",
                        [this](std::string_view line) { log_.emplace_back(line); });
  store.SetString("SAVE_KEY", "x");
  EXPECT_FALSE(store.Flush());
  store.SetInt("MUTE_KEY", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetString("SAVE_KEY"), "x");
  // Two flushes failed but only one line was logged, so a caller that saves often does not flood
  // the log.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], HasSubstr("not saved"));
}

TEST_F(PreferenceStoreTest, WithoutADataFolderValuesLiveInMemoryAndFlushFails) {
  PreferenceStore store(fs::path(), [this](std::string_view line) { log_.emplace_back(line); });
  EXPECT_TRUE(store.FilePath().empty());
  store.SetInt("MUTE_KEY", 1);
  EXPECT_EQ(store.GetInt("MUTE_KEY"), 1);
  EXPECT_FALSE(store.Flush());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], HasSubstr("no data folder"));
}

TEST_F(PreferenceStoreTest, LeftoverTemporaryFilesAreRemovedOnOpen) {
  WriteText(folder_.path() / "preferences.json.tmp-a1B2c3", "half a wri");
  // Has the same suffix as the leftover but another base name. Clean-up must go by the store's own
  // file name, not by the suffix alone.
  WriteText(folder_.path() / "unrelated.tmp-a1B2c3", "kept");
  PreferenceStore store = Open();
  EXPECT_FALSE(fs::exists(folder_.path() / "preferences.json.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(folder_.path() / "unrelated.tmp-a1B2c3"));
}

// Adds a file's content as the parameter to the store fixture, so each content runs as a separate
// test with its own folder and log.
class UnreadableStoreFile : public PreferenceStoreTest,
                            public testing::WithParamInterface<std::string> {};

TEST_P(UnreadableStoreFile, IsMovedAsideWholeAndTheStoreStartsEmpty) {
  WriteText(StoreFile(), GetParam());
  PreferenceStore store = Open();
  EXPECT_FALSE(store.HasKey("SAVE_KEY"));
  ASSERT_EQ(log_.size(), 1u);
  // The single log line has to name both the original path and the new one, so that a user can
  // find the moved file.
  EXPECT_THAT(log_[0], HasSubstr(StoreFile().string()));
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(aside[0].filename().string(), HasSubstr("preferences.json.unreadable-"));
  EXPECT_THAT(log_[0], HasSubstr(aside[0].string()));
  EXPECT_EQ(ReadText(aside[0]), GetParam());

  // With the bad file out of the way the path is free again, so saving must work and must leave
  // the moved file untouched.
  store.SetInt("MUTE_KEY", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadText(aside[0]), GetParam());
  EXPECT_EQ(Open().GetInt("MUTE_KEY"), 1);
}

// Among the contents are text that is not JSON, a document cut off inside a string, valid JSON
// without the expected wrapper, and four zero bytes. The explicit length 4 is needed because a
// char pointer alone would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Contents, UnreadableStoreFile,
    testing::Values(std::string(), std::string("garbage"),
                    std::string(R"({"kolo-preferences":1,"values":{"SAVE_KEY":{"string":"x)"),
                    std::string(R"({"SAVE_KEY":"{\"level\":2}"})"), std::string("\0\0\0\0", 4)));

TEST_F(PreferenceStoreTest, AnEntryThatDoesNotReadIsDroppedTheRestKeptAndTheFileCopiedAside) {
  // One entry holding two types moved the whole file aside: the saved game and the scores
  // went with it.
  const std::string found =
      R"({"kolo-preferences":1,"values":{"HIGH_SCORE_KEY":{"string":"[1,2]"},)"
      R"("MUTE_KEY":{"int":1},"SAVE_KEY":{"string":"{\"level\":4}"},)"
      R"("Volume":{"float":0.5,"int":1},"odd\nkey":{"bool":true}}})";
  WriteText(StoreFile(), found);
  PreferenceStore store = Open();
  EXPECT_EQ(store.GetString("SAVE_KEY"), "{\"level\":4}");
  EXPECT_EQ(store.GetString("HIGH_SCORE_KEY"), "[1,2]");
  EXPECT_EQ(store.GetInt("MUTE_KEY"), 1);
  EXPECT_FALSE(store.HasKey("Volume"));
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(aside[0].filename().string(), HasSubstr("preferences.json.unreadable-"));
  EXPECT_EQ(ReadText(aside[0]), found) << "a copy of the file as found";
  EXPECT_EQ(ReadText(StoreFile()), found) << "the file stays until the next save";
  ASSERT_EQ(log_.size(), 1u);
  // Of the five entries, Volume holds two types and the last one holds a bool, so two are dropped
  // and three kept. The line break in the key is logged as an escape, which keeps the message on
  // one line.
  EXPECT_EQ(log_[0], "preferences: " + StoreFile().string() +
                         ": dropped 2 entries that are not one string, int or float (\"Volume\", "
                         "\"odd\\nkey\"), kept 3; the file as found is copied to " +
                         aside[0].string());
  // The next save writes what was kept; the copy stays as it was.
  ASSERT_TRUE(store.Flush());
  // Nothing was set before that flush, so a clean second opening shows that dropping entries is
  // reason enough for a save to rewrite the file.
  PreferenceStore again = Open();
  EXPECT_EQ(again.GetString("SAVE_KEY"), "{\"level\":4}");
  EXPECT_FALSE(again.HasKey("Volume"));
  EXPECT_EQ(log_.size(), 1u) << "nothing dropped the second time";
  EXPECT_EQ(ReadText(aside[0]), found);
}

TEST_F(PreferenceStoreTest, TenMegabytesOfOpenBracketsAreMovedAsideAsTooDeep) {
  // This is 10,485,760 brackets, none of them closed. A reader that recursed once per bracket
  // without a limit would exhaust the stack; the expected message shows that it stops at 64
  // levels.
  const std::string deep(10u << 20, '[');
  WriteText(StoreFile(), deep);
  PreferenceStore store = Open();
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], HasSubstr("nested deeper than 64 levels"));
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), deep);
}

TEST_F(PreferenceStoreTest, AFileTooLargeToHoldInMemoryIsMovedAsideNotACrashAtOpen) {
  if (test::kUnderAddressSanitizer) GTEST_SKIP() << "no memory limit under AddressSanitizer";
  // The document is valid JSON, so only memory can make it fail. Its text takes about 16 MB, but
  // 8,000,001 parsed numbers pass the 64 MB allowance at little more than 8 bytes each.
  std::string text = R"({"kolo-preferences":1,"unknown":[0)";
  for (int k = 0; k < 8'000'000; ++k)
    text += ",0";
  text += R"(],"values":{}})";
  WriteText(StoreFile(), text);
  const fs::path folder = folder_.path();
  // The body runs in a forked child, so nothing it logs reaches log_. Its verdict comes back as
  // the exit status, while its changes to the folder remain visible here.
  const int status = test::RunWithMemoryLimit(64u << 20, [&folder] {
    bool outOfMemory = false;
    PreferenceStore store(folder, [&outOfMemory](std::string_view line) {
      // Assigned anew for each line, so the last line logged decides the result.
      outOfMemory = line.find("out of memory") != std::string_view::npos;
    });
    return outOfMemory ? 0 : 1;
  });
  // Statuses 100 and -2 are also possible: the first means the limit could not be set, the second
  // that the fork or the wait failed.
  EXPECT_EQ(status, 0) << "1: read or another fault; -1: died";
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), text);
  EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST_F(PreferenceStoreTest, EachUnreadableFileGetsItsOwnNameAside) {
  WriteText(StoreFile(), "first");
  // The temporary store is gone at the end of this statement; opening it is enough to move the
  // file and free the path for the next one.
  Open();
  WriteText(StoreFile(), "second");
  Open();
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {ReadText(aside[0]), ReadText(aside[1])};
  EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second"));
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(PreferenceStoreTest, APipeInPlaceOfTheFileIsMovedAsideWithoutWaiting) {
  // No writer ever opens this pipe, so an ordinary blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo(StoreFile().c_str(), 0600), 0);
  PreferenceStore store = Open();
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], HasSubstr("not a regular file"));
  ASSERT_EQ(OtherFiles().size(), 1u);
  // The entry found aside must be the pipe itself, renamed rather than read and copied.
  EXPECT_TRUE(fs::is_fifo(OtherFiles()[0]));
  store.SetInt("MUTE_KEY", 1);
  EXPECT_TRUE(store.Flush());
}

TEST_F(PreferenceStoreTest, AFolderInPlaceOfTheFileIsMovedAside) {
  fs::create_directory(StoreFile());
  // The file inside shows that the folder is moved together with its contents.
  WriteText(StoreFile() / "inside", "kept");
  PreferenceStore store = Open();
  ASSERT_EQ(log_.size(), 1u);
  const std::vector<fs::path> aside = OtherFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0] / "inside"), "kept");
  store.SetInt("MUTE_KEY", 1);
  EXPECT_TRUE(store.Flush());
}

/// Stops renames in a folder while it lives: by permissions, or for root (whom permissions
/// do not stop) by the file system's immutable flag.
class RenameBlocker {
 public:
  explicit RenameBlocker(const fs::path& folder) : folder_(folder) {
    // Renaming or creating an entry needs write permission on the folder. Read and execute stay,
    // so the store can still list the folder and open the file in it.
    if (::geteuid() != 0) {
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
      active_ = true;
    } else {
      // Not every file system supports the flag. On failure active_ stays false, and the tests
      // skip themselves.
      active_ = SetImmutable(true);
    }
  }
  // Undoes the block only if it took effect. For a normal user the folder ends up with full owner
  // permissions and none for others, whatever it had before.
  ~RenameBlocker() {
    if (!active_) return;
    if (::geteuid() != 0) {
      fs::permissions(folder_, fs::perms::owner_all);
    } else {
      SetImmutable(false);
    }
  }
  bool active() const { return active_; }

 private:
  // Reads the current flags first and changes a single bit, so the folder's other flags survive.
  // If reading fails, nothing is written, since the flags would then be unknown.
  bool SetImmutable(bool on) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  fs::path folder_;
  bool active_ = false;
};

TEST_F(PreferenceStoreTest, AnUnreadableFileThatCouldNotBeMovedIsNeverOverwritten) {
  WriteText(StoreFile(), "garbage");
  // The store is opened while renames are blocked but used after the block ends, so it is declared
  // outside the inner scope and filled within it.
  std::optional<PreferenceStore> store;
  {
    RenameBlocker blocker(folder_.path());
    if (!blocker.active()) GTEST_SKIP() << "cannot stop renames in " << folder_.path();
    store.emplace(Open());
  }
  // The folder is writable again, so only the store itself can keep the file safe.
  store->SetInt("MUTE_KEY", 1);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(ReadText(StoreFile()), "garbage");
  EXPECT_TRUE(OtherFiles().empty());
  // One line comes from opening, where the move failed, and one from the refused flush.
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_THAT(log_[0], HasSubstr("will not be saved"));
}

TEST_F(PreferenceStoreTest, AFileKeptButForAnEntryThatCannotBeCopiedAsideIsNeverOverwritten) {
  // The copy is all that would hold the dropped entry: without it, the file is not saved
  // over, and the entries that read are played with all the same.
  const std::string found = R"({"kolo-preferences":1,"values":{"SAVE_KEY":{"string":"kept"},)"
                            R"("Volume":{"float":0.5,"int":1}}})";
  WriteText(StoreFile(), found);
  std::optional<PreferenceStore> store;
  {
    // Making a copy needs a new file in the folder, which the blocker prevents just as it prevents
    // renames.
    RenameBlocker blocker(folder_.path());
    if (!blocker.active()) GTEST_SKIP() << "cannot stop new files in " << folder_.path();
    store.emplace(Open());
  }
  EXPECT_EQ(store->GetString("SAVE_KEY"), "kept");
  store->SetInt("MUTE_KEY", 1);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(ReadText(StoreFile()), found);
  EXPECT_TRUE(OtherFiles().empty());
  ASSERT_EQ(log_.size(), 2u);
  // The count also shows the singular form; with two dropped entries the message says "entries".
  EXPECT_THAT(log_[0], HasSubstr("dropped 1 entry"));
  EXPECT_THAT(log_[0], HasSubstr("cannot copy the file aside"));
  EXPECT_THAT(log_[1], HasSubstr("not saved"));
}

}  // namespace
}  // namespace kolo
