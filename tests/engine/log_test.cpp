/*
 * Checks where the data folder lies and how the log behaves there, with real files in temporary
 * folders. A log test points the environment at its folder with an EnvScope, then calls
 * Log::Reopen or Log::StartRun so that the log follows, writes, and reads back the file or the
 * captured standard error. The order matters: a log opened before the variables change would
 * belong to another folder. When the scope ends it restores the variables and reopens the log, so
 * later tests don't inherit the folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data_folder.hpp"
#include "engine/log.hpp"
#include "engine_test_support.hpp"

namespace kolo::engine {
namespace {

// Sets the three variables for one test and restores them afterwards.
class EnvScope {
 public:
  // A null pointer removes the variable, while "" sets it to an empty value. The tests need both,
  // as getenv tells them apart.
  EnvScope(const char* koloDir, const char* xdg, const char* home) {
    Save("KOLO_DATA_DIR", koloDir);
    Save("XDG_DATA_HOME", xdg);
    Save("HOME", home);
  }
  // The log is reopened last, once the variables are back, or it would open in the test's folder
  // again.
  ~EnvScope() {
    for (auto& [name, value, had] : saved_) {
      if (had) {
        setenv(name.c_str(), value.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    Log::Reopen();
  }

 private:
  // The old value is copied before setenv or unsetenv runs, because either may invalidate the
  // string that getenv returned.
  void Save(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr ? old : "", old != nullptr});
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  struct Saved {
    std::string name, value;
    bool had;
  };
  // The flag had tells a variable that was empty from one that was not set; both are saved with
  // the value "".
  std::vector<Saved> saved_;
};

TEST(DataFolder, KoloDataDirWinsThenXdgDataHomeThenHome) {
  const auto root = test::MakeTempDir("folders");
  const std::string own = (root / "own").string();
  const std::string xdg = (root / "xdg").string();
  const std::string home = (root / "home").string();
  {
    EnvScope env(own.c_str(), xdg.c_str(), home.c_str());
    EXPECT_EQ(DataFolder(), root / "own");
  }
  {
    // An empty KOLO_DATA_DIR counts as not set. The folder it names is used as it is, whereas
    // io.kolo.Kolo is added below XDG_DATA_HOME and below HOME.
    EnvScope env("", xdg.c_str(), home.c_str());
    EXPECT_EQ(DataFolder(), root / "xdg" / "io.kolo.Kolo");
  }
  {
    EnvScope env(nullptr, nullptr, home.c_str());
    // Nothing exists below home yet, so DataFolder has to create the whole chain of folders, as
    // the next check shows.
    EXPECT_EQ(DataFolder(), root / "home" / ".local" / "share" / "io.kolo.Kolo");
    EXPECT_TRUE(std::filesystem::is_directory(root / "home" / ".local" / "share" / "io.kolo.Kolo"));
  }
}

TEST(DebugLog, LinesGoToTheLogFileInTheDataFolder) {
  const auto root = test::MakeTempDir("log");
  EnvScope env(root.c_str(), nullptr, root.c_str());
  Log::Reopen();
  Log::Write("Game start");
  Log::Write("Load level :3");
  // The log is still open here, so each Write must have reached the file by the time it returns.
  std::ifstream in(root / "kolo.log");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "Game start\nLoad level :3\n");
}

TEST(DebugLog, UnwritableFolderStillLogsToStandardError) {
  // No folder can be made in /proc, not even by root, so the test also holds where tests run as
  // root.
  EnvScope env("/proc/kolo-cannot-be-here", nullptr, "/proc");
  Log::Reopen();
  testing::internal::CaptureStderr();
  Log::Write("still here");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still here\n");
}

TEST(DebugLog, APipeInPlaceOfTheLogFileIsNotWrittenAndNeverBlocks) {
  const auto root = test::MakeTempDir("log");
  EnvScope env(root.c_str(), nullptr, root.c_str());
  alarm(10);  // an open that waits for a reader fails the test instead of hanging it
  // Opening a pipe for writing normally waits until somebody reads it. The pipe must be in place
  // before Reopen to put that to the test.
  ASSERT_EQ(::mkfifo((root / "kolo.log").c_str(), 0600), 0);
  Log::Reopen();
  testing::internal::CaptureStderr();
  Log::Write("no reader");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no reader\n");
  // With a reader the pipe opens, but it is still no log file.
  const int reader = ::open((root / "kolo.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Log::Reopen();
  Log::Write("a reader");
  char buffer[64];
  // Without a writer the read gives 0; with a writer that has sent nothing it gives -1, as the
  // reader doesn't block. Either way no byte arrived.
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
  ::close(reader);
  // Stops the timer, which would otherwise end the test program during a later test.
  alarm(0);
}

// A file that can't be opened reads as empty text.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DebugLog, KeepsTheCurrentAndThePreviousRunOnly) {
  const auto root = test::MakeTempDir("log");
  EnvScope env(root.c_str(), nullptr, root.c_str());
  // Three runs are the fewest that show a previous log being replaced: the third start moves the
  // second run's log over the first's.
  const char* runs[] = {"first run", "second run", "third run"};
  for (const char* run : runs) {
    Log::StartRun();
    Log::Write(run);
    Log::Write("  and more");
  }
  EXPECT_EQ(FileText(root / "kolo.log"), "third run\n  and more\n");
  EXPECT_EQ(FileText(root / "kolo.log.1"), "second run\n  and more\n");
  // Counting the files catches an older log kept under some other name.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root))
    ++files;
  EXPECT_EQ(files, 2u);
}

TEST(DebugLog, ALogThatCannotBeRotatedIsLeftAsItIsAndTheRunSaysSoOnStandardError) {
  const auto root = test::MakeTempDir("log");
  EnvScope env(root.c_str(), nullptr, root.c_str());
  std::ofstream(root / "kolo.log") << "an old run\n";
  // A folder with something in it can't be replaced by renaming a file onto it, so the rotation is
  // bound to fail.
  std::filesystem::create_directories(root / "kolo.log.1" / "inside");
  // The second run meets the same obstacle and must report it again, with the old log still not
  // appended to.
  for (const char* run : {"first run", "second run"}) {
    testing::internal::CaptureStderr();
    Log::StartRun();
    Log::Write(run);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Log: cannot start a new " + (root / "kolo.log").string() + ": " +
                       (root / "kolo.log.1").string() +
                       " is a folder, not a regular file; this run logs to standard error "
                       "only\n" +
                       run + "\n");
  }
  // It never grows: the old log is kept whole, and what stood in the way is untouched.
  EXPECT_EQ(FileText(root / "kolo.log"), "an old run\n");
  EXPECT_TRUE(std::filesystem::is_directory(root / "kolo.log.1" / "inside"));
}

TEST(DebugLog, AFirstRunStartsWithNoPreviousLog) {
  const auto root = test::MakeTempDir("log");
  EnvScope env(root.c_str(), nullptr, root.c_str());
  Log::StartRun();
  Log::Write("hello");
  EXPECT_EQ(FileText(root / "kolo.log"), "hello\n");
  EXPECT_FALSE(std::filesystem::exists(root / "kolo.log.1"));
}

}  // namespace
}  // namespace kolo::engine
