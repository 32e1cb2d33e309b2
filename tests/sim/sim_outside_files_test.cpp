// kolo-sim given files that are not what they claim: pipes, devices, folders, huge files,
// hostile names and lines. Each is refused at once with one line.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sim_runner.hpp"

namespace kolo {
namespace {

using test::DataFile;
using test::LineCount;
using test::RunSim;
using test::SimRun;
using test::TempFolder;

// Make puts one unusable object in a test's temporary folder, or names a device, and a table pairs
// each of the four kinds with --level, --save and --inputs. One parameterised test then checks the
// time, the status and the wording for the twelve pairs. The later tests look at the error text
// itself, with control characters and very long lines in it, and at the cap on a script's total
// steps.
enum class Kind { Fifo, DevZero, Folder, Oversize };

struct OutsideFile {
  const char* name;
  const char* option;  ///< the option the file is given as
  Kind kind;
  const char* errorPart;
};
std::ostream& operator<<(std::ostream& os, const OutsideFile& c) {
  return os << c.name;
}

// Returns the path to hand to the program. The name inside the folder is fixed, so call it once
// for each folder: a second mkfifo on the same path would fail.
std::string Make(const TempFolder& folder, Kind kind) {
  const std::filesystem::path path = folder.path() / "thing";
  switch (kind) {
    case Kind::Fifo:
      // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
      // program that simply opened it would hang.
      if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
      return path.string();
    case Kind::DevZero:
      // Reading this device never reaches an end, so a program that read it whole would not
      // finish.
      return "/dev/zero";
    case Kind::Folder:
      std::filesystem::create_directory(path);
      return path.string();
    case Kind::Oversize: {
      // Blank lines and spaces: valid for every reader, had it read the file.
      std::ofstream out(path, std::ios::binary);
      // 16 << 20 is 16777216, the limit named in the error, so the file is one byte too large. The
      // stream is closed on return, before the program runs.
      out << std::string((16u << 20) + 1, ' ');
      return path.string();
    }
  }
  // Not reached for the four kinds, as each case above returns or throws.
  return {};
}

class SimRefusesOutsideFile : public ::testing::TestWithParam<OutsideFile> {};

TEST_P(SimRefusesOutsideFile, AtOnceWithOneLine) {
  const OutsideFile& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = {"--level", DataFile("fall.json"), "--steps", "1"};
  const std::string path = Make(folder, c.kind);
  // The level path replaces the one already in the list, since a second --level would be refused
  // as a repeated option and hide the error under test.
  if (std::string(c.option) == "--level") {
    args[1] = path;
  } else {
    args.push_back(c.option);
    args.push_back(path);
  }
  // Started after Make, so writing the oversize file does not count towards the five seconds.
  const auto start = std::chrono::steady_clock::now();
  const SimRun run = RunSim(args);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(KoloSim, SimRefusesOutsideFile, ::testing::Values(
    OutsideFile{"LevelFifo",      "--level",  Kind::Fifo,     "a pipe, not a regular file"},
    OutsideFile{"LevelDevZero",   "--level",  Kind::DevZero,  "a device, not a regular file"},
    OutsideFile{"LevelFolder",    "--level",  Kind::Folder,   "a folder, not a regular file"},
    OutsideFile{"LevelOversize",  "--level",  Kind::Oversize, "larger than 16777216 bytes"},
    OutsideFile{"SaveFifo",       "--save",   Kind::Fifo,     "a pipe, not a regular file"},
    OutsideFile{"SaveDevZero",    "--save",   Kind::DevZero,  "a device, not a regular file"},
    OutsideFile{"SaveFolder",     "--save",   Kind::Folder,   "a folder, not a regular file"},
    OutsideFile{"SaveOversize",   "--save",   Kind::Oversize, "larger than 16777216 bytes"},
    OutsideFile{"InputsFifo",     "--inputs", Kind::Fifo,     "a pipe, not a regular file"},
    OutsideFile{"InputsDevZero",  "--inputs", Kind::DevZero,  "a device, not a regular file"},
    OutsideFile{"InputsFolder",   "--inputs", Kind::Folder,   "a folder, not a regular file"},
    OutsideFile{"InputsOversize", "--inputs", Kind::Oversize, "larger than 16777216 bytes"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });
// clang-format on

TEST(KoloSim, ControlCharactersInAPathOrArgumentAreEscapedSoTheErrorIsOneLine) {
  TempFolder folder;
  // No file of this name is created. The error has to name the path, and the newline in it would
  // split the message in two if it were printed as it is.
  const std::string path = (folder.path() / "bad\nname\t\x1b.json").string();
  SimRun run = RunSim({"--level", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("bad\\nname\\t\\x1b.json"), std::string::npos) << run.err;

  // The same for an unknown argument. The byte ff can never occur in UTF-8, so it is expected as a
  // hex escape.
  run = RunSim({"--level", DataFile("fall.json"), "--fa\nst\xff"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("--fa\\nst\\xff"), std::string::npos) << run.err;
}

TEST(KoloSim, AnInputScriptErrorQuotesAtMostEightyBytesOfTheLine) {
  std::string script = "R 2\nR";
  script.append(1 << 20, 'X');
  script += '\n';
  const SimRun run = RunSim({"--level", DataFile("fall.json")}, script);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(LineCount(run.err), 1);
  // A bound on the whole message also catches the long line being repeated outside the quote.
  EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 400);
  std::string expected = "line 2: unknown key 'X' in \"R";
  expected.append(79, 'X');
  expected += "...\"";
  EXPECT_NE(run.err.find(expected), std::string::npos) << run.err.substr(0, 400);
}

TEST(KoloSim, AnInputScriptErrorEscapesControlCharactersAndBytesThatAreNotUtf8) {
  const SimRun run = RunSim({"--level", DataFile("fall.json")}, "R\x1b\xfe 3\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(LineCount(run.err), 1) << run.err;
  // The quote closes before the count 3, so it holds only the word with the keys.
  EXPECT_NE(run.err.find("line 1: unknown key '\\x1b' in \"R\\x1b\\xfe\""), std::string::npos)
      << run.err;
}

struct StepTotal {
  const char* script;
  bool accepted;
};

// The cap applies to the sum over the lines: 999999999 + 1 is just accepted, 1000000000 + 1 is
// refused.
TEST(KoloSim, AScriptsTotalStepsAreCappedAtTheStepsLimit) {
  // clang-format off
  const StepTotal cases[] = {
      {"R 1000000000\n", true},                           // the largest one line allows
      {"R 999999999\nL 1\n", true},                       // exactly the cap in total
      {"R 1000000000\nL 1\n", false},                     // one over
      {"R 1000000000\nL 1000000000\n# never run\n", false},
  };
  // clang-format on
  for (const StepTotal& c : cases) {
    // --steps 0: only the reading of the script is under test.
    const SimRun run = RunSim({"--level", DataFile("fall.json"), "--steps", "0"}, c.script);
    EXPECT_EQ(run.exitCode, c.accepted ? 0 : 2) << c.script << run.err;
    if (!c.accepted) {
      EXPECT_EQ(LineCount(run.err), 1) << run.err;
      EXPECT_NE(run.err.find("line 2: the script holds more than 1000000000 steps"),
                std::string::npos)
          << run.err;
    }
  }
}

}  // namespace
}  // namespace kolo
