// Outputs of the programs: a new or a regular file replaced whole, anything else refused
// untouched, a failed write reported with the old file kept.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/output_file.hpp"
#include "store/regular_file.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

std::size_t EntriesIn(const fs::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    static_cast<void>(entry);
    ++count;
  }
  return count;
}

class OutputFileTest : public ::testing::Test {
 protected:
  // A write that blocks fails the test instead of hanging the suite.
  void SetUp() override { alarm(10); }
  void TearDown() override { alarm(0); }

  TempFolder _folder;
};

TEST_F(OutputFileTest, ANewFileGetsTheBytesAndTheModeOfAnyNewFile) {
  const mode_t mask = ::umask(027);
  const fs::path file = _folder.path() / "map.tmj";
  const std::string error = WriteOutputFile(file, "{\"map\": 1}\n");
  ::umask(mask);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadText(file), "{\"map\": 1}\n");
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(EntriesIn(_folder.path()), 1u) << "no temporary file is left";
}

TEST_F(OutputFileTest, AFileIsReplacedWholeAndKeepsItsMode) {
  const fs::path file = _folder.path() / "level.json";
  WriteText(file, "an old level, longer than the new one");
  fs::permissions(file, static_cast<fs::perms>(0604));
  EXPECT_EQ(WriteOutputFile(file, "new"), "");
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(ModeOf(file), 0604u);
  EXPECT_EQ(WriteOutputFile(file, ""), "") << "an empty output is a file too";
  EXPECT_EQ(ReadText(file), "");
}

TEST_F(OutputFileTest, ANameUpToTheLongestTheFolderTakesIsWrittenAndReplaced) {
  // The temporary file beside it never takes a longer name than the folder allows, however
  // long the target's: 245 to 255 bytes, and names of two- and three-byte characters.
  const std::string twoByte = "\xc3\xa9";        // é
  const std::string threeByte = "\xe2\x82\xac";  // €
  std::vector<std::string> names;
  for (const std::size_t length : {245u, 250u, 254u, 255u})
    names.push_back(std::string(length - 4, 'a') + ".png");
  std::string wide;
  while (wide.size() + twoByte.size() <= 251)
    wide += twoByte;
  names.push_back(wide + ".png");
  wide.clear();
  while (wide.size() + threeByte.size() <= 251)
    wide += threeByte;
  names.push_back("b" + wide + ".png");
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const fs::path file = _folder.path() / name;
    EXPECT_EQ(WriteOutputFile(file, "first"), "");
    EXPECT_EQ(WriteOutputFile(file, "second"), "") << "replaced";
    EXPECT_EQ(ReadText(file), "second");
    std::string error;
    EXPECT_TRUE(GrowingOutputFile::Prepare(file, error)) << error;
    fs::remove(file);
    EXPECT_EQ(EntriesIn(_folder.path()), 0u) << "no temporary file is left";
  }
}

TEST_F(OutputFileTest, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays) {
  const fs::path real = _folder.path() / "real.png";
  const fs::path link = _folder.path() / "link.png";
  WriteText(real, "old");
  fs::create_symlink(real, link);
  EXPECT_EQ(WriteOutputFile(link, "new"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(real), "new");
}

TEST_F(OutputFileTest, AFolderThatTakesNoNewFileFailsAndTheOldFileStays) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const fs::path folder = _folder.path() / "locked";
  fs::create_directory(folder);
  WriteText(folder / "shot.png", "old");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string error = WriteOutputFile(folder / "shot.png", "new");
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(error, "cannot create a temporary file beside it: Permission denied");
  EXPECT_EQ(ReadText(folder / "shot.png"), "old");
}

TEST_F(OutputFileTest, AMissingFolderIsAFailureNotMadeOnTheWay) {
  const std::string error = WriteOutputFile(_folder.path() / "missing" / "out.png", "x");
  EXPECT_EQ(error, "cannot create a temporary file beside it: No such file or directory");
  EXPECT_FALSE(fs::exists(_folder.path() / "missing"));
}

/// In a child whose files may grow to `limit` bytes (as on a disk that is full), writes
/// `bytes` bytes to `file` through the output writer; the child's exit status says what
/// came back: 0 success, 1 the expected "write: File too large", 2 another line.
int WriteUnderFileSizeLimit(const fs::path& file, std::size_t bytes, rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    // As the programs do: a write past the limit fails instead of killing them.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(3);
    const std::string error = WriteOutputFile(file, std::string(bytes, 'x'));
    ::_exit(error.empty() ? 0 : error == "write: File too large" ? 1 : 2);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(OutputFileTest, ADiskThatFillsUpMidWriteFailsWithOneLineAndTheOldFileStays) {
  const fs::path file = _folder.path() / "shot.png";
  WriteText(file, "the old picture");
  EXPECT_EQ(WriteUnderFileSizeLimit(file, 10000, 4096), 1);
  EXPECT_EQ(ReadText(file), "the old picture");
  EXPECT_EQ(EntriesIn(_folder.path()), 1u) << "the temporary file is removed";
  EXPECT_EQ(WriteUnderFileSizeLimit(file, 4096, 4096), 0) << "what fits is written";
  EXPECT_EQ(ReadText(file).size(), 4096u);
}

TEST_F(OutputFileTest, AGrowingFileKeepsTheOldOneUntilItBeginsThenAppends) {
  const fs::path file = _folder.path() / "run.txt";
  WriteText(file, "the last run");
  std::string error;
  std::optional<GrowingOutputFile> out = GrowingOutputFile::Prepare(file, error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(ReadText(file), "the last run");
  EXPECT_EQ(EntriesIn(_folder.path()), 1u) << "preparing leaves nothing behind";
  EXPECT_EQ(out->Begin("header\n"), "");
  EXPECT_EQ(ReadText(file), "header\n");
  EXPECT_EQ(out->Append("step 1\n"), "");
  EXPECT_EQ(out->Append("step 2\n"), "");
  EXPECT_EQ(ReadText(file), "header\nstep 1\nstep 2\n");
  // Beginning again replaces the whole file.
  EXPECT_EQ(out->Begin("second header\n"), "");
  EXPECT_EQ(out->Append("step 1\n"), "");
  EXPECT_EQ(ReadText(file), "second header\nstep 1\n");
}

TEST_F(OutputFileTest, AGrowingFileInAFolderThatIsNotThereIsRefusedAtOnce) {
  std::string error;
  EXPECT_FALSE(GrowingOutputFile::Prepare(_folder.path() / "none" / "run.txt", error));
  EXPECT_EQ(error, "cannot create a temporary file beside it: No such file or directory");
}

TEST_F(OutputFileTest, AProbeSaysBeforeTheWorkWhetherTheFileCanBeMadeAndLeavesNothing) {
  // A long run (a search, a headless game) is not wasted on a result it cannot write.
  const fs::path folderPath = _folder.path() / "folder.png";
  fs::create_directory(folderPath);
  EXPECT_EQ(ProbeOutputFile(_folder.path() / "none" / "shot.png"),
            "cannot create a temporary file beside it: No such file or directory");
  EXPECT_EQ(ProbeOutputFile(folderPath), "a folder, not a regular file");
  EXPECT_EQ(ProbeOutputFile(_folder.path() / "shot.png"), "");
  WriteText(_folder.path() / "old.png", "the old picture");
  EXPECT_EQ(ProbeOutputFile(_folder.path() / "old.png"), "");
  EXPECT_EQ(ReadText(_folder.path() / "old.png"), "the old picture");
  EXPECT_EQ(EntriesIn(_folder.path()), 2u) << "the probe leaves nothing behind";
}

}  // namespace
}  // namespace kolo
