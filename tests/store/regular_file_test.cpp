// Reading files from outside, and writing outputs: only regular files, reads capped,
// never blocking.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "store/output_file.hpp"
#include "store/regular_file.hpp"
#include "temp_folder.hpp"

namespace kolo {
namespace {

using test::TempFolder;
using test::WriteText;

class ReadRegularFileTest : public ::testing::Test {
 protected:
  // A read that blocks fails the test instead of hanging the suite.
  void SetUp() override { alarm(10); }
  // Cancels the pending alarm, which would otherwise go off during a later test. Left to its
  // default action, the signal ends the whole test program, not just one test.
  void TearDown() override { alarm(0); }

  TempFolder _folder;
};

TEST_F(ReadRegularFileTest, ReadsTheBytesOfARegularFileUpToAndAtTheCap) {
  const auto file = _folder.path() / "ten";
  // The length 10 is passed so that the zero byte does not end the string. A reader that treats
  // the file as C text would return only the first seven characters.
  WriteText(file, std::string("0123456\0\n9", 10));
  // The cap is inclusive: 10 bytes pass a cap of exactly 10, as well as 11 and the general
  // maximum.
  for (std::size_t cap : {std::size_t{10}, std::size_t{11}, kMaxReadBytes}) {
    const FileText read = ReadRegularFile(file, cap);
    EXPECT_EQ(read.status, FileText::Status::Read) << cap << ": " << read.error;
    EXPECT_EQ(read.text, std::string("0123456\0\n9", 10)) << cap;
  }
  WriteText(file, "");
  const FileText empty = ReadRegularFile(file, 0);
  EXPECT_EQ(empty.status, FileText::Status::Read) << empty.error;
  EXPECT_EQ(empty.text, "");
}

TEST_F(ReadRegularFileTest, RefusesAFileOneByteOverTheCap) {
  const auto file = _folder.path() / "eleven";
  // Eleven bytes against a cap of 10, the smallest excess there is. The error names the cap, not
  // the file's size.
  WriteText(file, "0123456789A");
  const FileText read = ReadRegularFile(file, 10);
  EXPECT_EQ(read.status, FileText::Status::Failed);
  EXPECT_EQ(read.error, "larger than 10 bytes");
  // A refused file yields no partial text that a caller could mistake for the content.
  EXPECT_TRUE(read.text.empty());
}

TEST_F(ReadRegularFileTest, NothingAtThePathIsMissingNotFailed) {
  EXPECT_EQ(ReadRegularFile(_folder.path() / "absent").status, FileText::Status::Missing);
  const auto file = _folder.path() / "plain";
  WriteText(file, "x");
  // A file where a folder on the way should be: nothing can be at the path.
  EXPECT_EQ(ReadRegularFile(file / "below").status, FileText::Status::Missing);
}

TEST_F(ReadRegularFileTest, AnOutputFileMayBeNewOrAFileToReplace) {
  const auto file = _folder.path() / "out.png";
  EXPECT_EQ(RefuseOutputFile(file), "");
  WriteText(file, "old");
  EXPECT_EQ(RefuseOutputFile(file), "");
  // Through a link the target counts: a link to a folder is refused like the folder.
  std::filesystem::create_directory(_folder.path() / "folder");
  std::filesystem::create_directory_symlink(_folder.path() / "folder", _folder.path() / "link");
  EXPECT_EQ(RefuseOutputFile(_folder.path() / "link"), "a folder, not a regular file");
}

// One kind of path that must be refused. The object is made by a function because the temporary
// folder exists only once a test runs. The same error text is expected from reading, checking and
// writing, so the three have to agree on the wording.
struct Refusal {
  const char* name;
  std::string (*make)(const TempFolder&);  // returns the path to read
  const char* error;
};

std::string MakeFolder(const TempFolder& folder) {
  const auto path = folder.path() / "folder";
  std::filesystem::create_directory(path);
  return path.string();
}
std::string MakeFifo(const TempFolder& folder) {
  const auto path = folder.path() / "fifo";
  // Throws because the ASSERT macros work only in functions that return void; GoogleTest reports
  // the exception as a failure.
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  return path.string();
}
// Delivers zero bytes without end, so a reader that did not look at the kind of file would run on
// until its cap.
std::string DevZero(const TempFolder&) {
  return "/dev/zero";
}
// Reports end of file at once, so without a check of its kind it would pass for an empty file.
std::string DevNull(const TempFolder&) {
  return "/dev/null";
}
// Writes to this device fail for lack of space. The link has an ordinary image name, so neither
// the name nor the link itself gives the device away.
std::string LinkToDevFull(const TempFolder& folder) {
  const auto path = folder.path() / "full.png";
  std::filesystem::create_symlink("/dev/full", path);
  return path.string();
}
// Leaves two entries in the folder, the pipe and the link to it.
std::string LinkToFifo(const TempFolder& folder) {
  const auto path = folder.path() / "pipe.tmj";
  std::filesystem::create_symlink(MakeFifo(folder), path);
  return path.string();
}

/// What stands at `path` now, to tell that nothing replaced it.
struct Standing {
  bool link = false;
  std::filesystem::file_type type = std::filesystem::file_type::none;
  bool operator==(const Standing&) const = default;
};
// is_symlink looks at the path itself, while status follows links. A link to a pipe gives true and
// fifo; if a writer replaced that link with a regular file, both members would change.
Standing StandingAt(const std::string& path) {
  return {std::filesystem::is_symlink(path), std::filesystem::status(path).type()};
}

class ReadRegularFileRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReadRegularFileRefuses, AtOnceWithOneLineSayingWhatItIs) {
  // This suite does not share the fixture above, so it sets its own time limit. The alarm covers
  // making the object and reading it.
  alarm(10);
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  const FileText read = ReadRegularFile(path);
  alarm(0);
  EXPECT_EQ(read.status, FileText::Status::Failed);
  EXPECT_EQ(read.error, GetParam().error);
  EXPECT_TRUE(read.text.empty());
}

TEST_P(ReadRegularFileRefuses, AsAnOutputFileWithTheSameLine) {
  TempFolder folder;
  EXPECT_EQ(RefuseOutputFile(GetParam().make(folder)), GetParam().error);
}

TEST_P(ReadRegularFileRefuses, AsAnOutputToWriteAndLeavesWhatStandsThere) {
  alarm(10);
  TempFolder folder;
  std::string path = GetParam().make(folder);
  // Never the device itself: a writer that went wrong would replace the node for everyone.
  if (path.starts_with("/dev/")) {
    std::filesystem::create_symlink(path, folder.path() / "device");
    path = (folder.path() / "device").string();
  }
  // Taken after any device has been swapped for a link, so it describes the path that the writers
  // are really given.
  const Standing before = StandingAt(path);
  EXPECT_EQ(WriteOutputFile(path, "bytes"), GetParam().error);
  std::string error;
  // The second way of writing must refuse as well, with the reason returned through the error
  // argument.
  EXPECT_FALSE(GrowingOutputFile::Prepare(path, error));
  EXPECT_EQ(error, GetParam().error);
  alarm(0);
  EXPECT_EQ(StandingAt(path), before);
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    static_cast<void>(entry);
    ++entries;
  }
  // The link to a pipe comes with the pipe it points to, which makes two entries; the other cases
  // have one. That is where the bound of 2 comes from.
  EXPECT_LE(entries, 2u) << "no temporary file is left";
}

// Each of the three tests above runs once per case, 18 runs in all. The case names become part of
// the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Store, ReadRegularFileRefuses,
    ::testing::Values(Refusal{"Folder", MakeFolder, "a folder, not a regular file"},
                      Refusal{"FifoWithoutWriter", MakeFifo, "a pipe, not a regular file"},
                      Refusal{"DevZero", DevZero, "a device, not a regular file"},
                      Refusal{"DevNull", DevNull, "a device, not a regular file"},
                      Refusal{"LinkToDevFull", LinkToDevFull, "a device, not a regular file"},
                      Refusal{"LinkToFifo", LinkToFifo, "a pipe, not a regular file"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ReadRegularFileTest, AFileThatCannotBeOpenedFailsWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const auto file = _folder.path() / "secret";
  WriteText(file, "x");
  // Takes reading away from the owner too. The file can still be deleted afterwards, since that
  // depends on the folder's permissions and not the file's.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  const FileText read = ReadRegularFile(file);
  EXPECT_EQ(read.status, FileText::Status::Failed);
  EXPECT_EQ(read.error, "cannot open: Permission denied");
}

}  // namespace
}  // namespace kolo
