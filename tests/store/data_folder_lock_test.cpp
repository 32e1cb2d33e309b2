/*
 * Checks that a data folder has at most one DataFolderLock holder at a time and that a refused
 * caller learns why. Acquire returns an empty optional on refusal, fills the error text and, when
 * asked, sets a Refusal that tells InUse from Unusable. The tests follow a lock through being
 * held, moved, dropped at the end of a scope and lost with a killed process, then go through
 * folders that cannot be locked at all. Each test works in temporary folders of its own.
 */
#include "store/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "temp_folder.hpp"

namespace kolo {
namespace {

using test::TempFolder;

TEST(DataFolderLock, OneHolderAtATimeAndFreeAgainOnceLetGo) {
  TempFolder folder;
  std::string error;
  {
    std::optional<DataFolderLock> first = DataFolderLock::Acquire(folder.path(), error);
    ASSERT_TRUE(first) << error;
    std::string second;
    // This second try comes from the same process, so the lock has to conflict within one process
    // too; a plain fcntl record lock would let it through.
    EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), second));
    EXPECT_NE(second.find("another kolo is already running"), std::string::npos) << second;
    EXPECT_NE(second.find(folder.path().string()), std::string::npos) << second;
    EXPECT_EQ(second.find('\n'), std::string::npos);

    // Moving the lock keeps it held.
    DataFolderLock moved = std::move(*first);
    // Destroys the moved-from object, which must not let go of the lock that now belongs to moved.
    // The lock ends with moved at the closing brace.
    first.reset();
    EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), second));
  }
  EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), error)) << error;
  // The file stays, so two games never race over creating it.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / DataFolderLock::kFileName));
}

TEST(DataFolderLock, OtherFoldersAreNotLocked) {
  TempFolder a;
  TempFolder b;
  std::string error;
  auto lockA = DataFolderLock::Acquire(a.path(), error);
  ASSERT_TRUE(lockA) << error;
  EXPECT_TRUE(DataFolderLock::Acquire(b.path(), error)) << error;
}

TEST(DataFolderLock, DiesWithAKilledProcess) {
  TempFolder folder;
  // The child reports through this pipe once it has tried for the lock; without it the parent
  // could try first and take the lock itself.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto held = DataFolderLock::Acquire(folder.path(), error);
    const char byte = held ? 'y' : 'n';
    // _exit leaves without running destructors or exit handlers, which the child has copied from
    // the test process.
    if (write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;)
      pause();
  }
  // With the parent's copy of the write end closed, a child that dies before writing makes the
  // read return 0 instead of blocking for good.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  ASSERT_EQ(byte, 'y');
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error));
  // A crash: nothing of ours runs in the child, the kernel lets go of the lock.
  kill(child, SIGKILL);
  // kill only sends the signal. Waiting for the child makes sure it has ended, and its lock with
  // it, before the next try.
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), error)) << error;
}

TEST(DataFolderLock, AFolderThatCannotBeUsedIsToldApartFromOneInUse) {
  TempFolder folder;
  const std::filesystem::path plain = folder.path() / "plain";
  std::ofstream(plain) << "a file";
  const std::filesystem::path withFifo = folder.path() / "fifo";
  std::filesystem::create_directory(withFifo);
  ASSERT_EQ(mkfifo((withFifo / DataFolderLock::kFileName).c_str(), 0600), 0);
  const std::filesystem::path withFolder = folder.path() / "folder";
  // Creates a folder under the lock file's own name, so opening it for writing has to fail.
  std::filesystem::create_directories(withFolder / DataFolderLock::kFileName);
  const struct {
    std::filesystem::path folder;
    std::string why;
  } cases[] = {
      {folder.path() / "missing", "it does not exist"},
      {plain, "it is not a folder"},
      {plain / "below", "it cannot be reached: Not a directory"},
      // A fifo in the lock file's place neither hangs the start nor is taken as the lock.
      {withFifo, "its lock file kolo.lock is not a regular file"},
      {withFolder, "cannot open its lock file kolo.lock: Is a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Starts at the opposite of the expected value, so the check passes only if Acquire really
    // sets it. The InUse check further down does the same the other way round.
    DataFolderLock::Refusal refusal = DataFolderLock::Refusal::InUse;
    EXPECT_FALSE(DataFolderLock::Acquire(c.folder, error, &refusal)) << c.folder;
    EXPECT_EQ(refusal, DataFolderLock::Refusal::Unusable) << c.folder;
    EXPECT_EQ(error, "the data folder \"" + c.folder.string() + "\" cannot be used: " + c.why);
  }
  std::string error;
  std::optional<DataFolderLock> held = DataFolderLock::Acquire(folder.path(), error);
  ASSERT_TRUE(held) << error;
  DataFolderLock::Refusal refusal = DataFolderLock::Refusal::Unusable;
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error, &refusal));
  EXPECT_EQ(refusal, DataFolderLock::Refusal::InUse);
}

TEST(DataFolderLock, AFolderThatCannotBeWrittenCannotBeUsed) {
  // Root is not bound by the permission bits, so the folder would stay writable and the refusal
  // would not come.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  TempFolder folder;
  std::filesystem::permissions(
      folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::string error;
  DataFolderLock::Refusal refusal = DataFolderLock::Refusal::InUse;
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error, &refusal));
  // Write access is given back before the results are checked, so the folder is usable again
  // whatever they show.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(refusal, DataFolderLock::Refusal::Unusable);
  EXPECT_EQ(error, "the data folder \"" + folder.path().string() +
                       "\" cannot be used: it cannot be written: Permission denied");
}

}  // namespace
}  // namespace kolo
