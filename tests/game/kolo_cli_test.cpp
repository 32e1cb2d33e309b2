// kolo's command line, its key scripts, and the program itself run headless.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_png.hpp"
#include "game_options.hpp"
#include "key_script.hpp"
#include "level/level_file.hpp"
#include "level/playable_level.hpp"
#include "level/saved_game/save_data_json.hpp"
#include "store/data_folder_lock.hpp"
#include "store/preference_store.hpp"
#include "store/temp_folder.hpp"
#include "support/file_size_limit.hpp"
#include "support/level_fixture.hpp"

namespace kolo::app {
namespace {

// One command line that must be refused, and the exact error it must give. The words are those
// after the program's name, since `GameOptions::Parse` takes its arguments without it.
struct BadArgs {
  // Each element is one word as a shell would pass it: {"--scale", "0"} is an option and its
  // value, while {"--scale=3x"} carries both in a single word. The cases use both spellings on
  // purpose.
  std::vector<std::string> args;
  // The bare message. On standard error the program puts "kolo: " before it and a line feed after
  // it, as the KoloProgram tests below expect.
  const char* error;
};

// Each message is compared whole, so rewording one in the parser means changing it here too. Cases
// that combine options also fix which rule speaks: a value that is present but empty ("--frames=")
// is a bad number, while a missing one ("--keys" as the last word) "needs a value". The two
// spellings of an option count as the same option, so "--screenshot=a.png" followed by
// "--screenshot b.png" is given twice.
TEST(GameOptions, RefusesBadCommandLinesWithOneLine) {
  // clang-format off
  const BadArgs cases[] = {
      {{"--bogus"},                         "unknown argument \"--bogus\" (try --help)"},
      {{"--scale"},                         "--scale needs a value"},
      {{"--scale", "0"},                    "--scale \"0\" is not a whole number from 1 to 8"},
      {{"--scale=3x"},                      "--scale \"3x\" is not a whole number from 1 to 8"},
      {{"--scale", "2", "--scale", "3"},    "--scale given twice"},
      {{"--mute", "--mute"},                "--mute given twice"},
      {{"--headless"},                      "--headless needs --frames N"},
      {{"--frames", "10"},                  "--frames works only with --headless"},
      {{"--headless", "--frames", "-1"},    "--frames \"-1\" is not a whole number from 1 to 100000000"},
      {{"--keys", "k.txt"},                 "--keys works only with --headless"},
      {{"--screenshot", "shot.jpg"},        "--screenshot \"shot.jpg\" must name a .png file"},
      {{"--data-dir="},                     "--data-dir needs a folder"},
      {{"--fullscreen=yes"},                "unknown argument \"--fullscreen=yes\" (try --help)"},
      {{"--layout", "tall"},                "--layout \"tall\" is none of handset, wide and auto"},
      {{"--window", "800"},                 "--window \"800\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      {{"--window", "0x600"},               "--window \"0x600\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      {{"--window=800x"},                   "--window \"800x\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      // A picture or window of 16384 a side took 3.2 GB; 8192 holds an 8K screen's pixels.
      {{"--window", "8193x600"},            "--window \"8193x600\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      {{"--window", "800x8193"},            "--window \"800x8193\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      {{"--window", "16384x16384"},         "--window \"16384x16384\" is not WIDTHxHEIGHT (each from 1 to 8192)"},
      {{"--window", "800x600", "--scale", "2"}, "--scale and --window go one at a time"},
      {{"--no-ads=1"},                      "unknown argument \"--no-ads=1\" (try --help)"},
      {{"level_1.json"},                    "unknown argument \"level_1.json\" (try --help)"},
      {{"-m"},                              "unknown argument \"-m\" (try --help)"},
      {{"--assets="},                       "--assets needs a folder"},
      {{"--record="},                       "--record needs a file"},
      {{"--replay", ""},                    "--replay needs a file"},
      {{"--record", "a", "--replay", "b"},  "--record and --replay go one at a time"},
      {{"--headless", "--frames=", "--mute"}, "--frames \"\" is not a whole number from 1 to 100000000"},
      {{"--headless", "--frames", "5", "--keys"}, "--keys needs a value"},
      {{"--screenshot=a.png", "--screenshot", "b.png"}, "--screenshot given twice"},
      {{"--no-analytics", "--no-analytics"}, "--no-analytics given twice"},
      {{"--level="},                        "--level needs a file"},
      {{"--level", "a.json", "--level=b"},  "--level given twice"},
      {{"--level", "a.json", "--replay", "r.txt"}, "--level and --replay go one at a time"},
  };
  // clang-format on
  for (const BadArgs& c : cases) {
    // Fresh for each case, so a message left by the case before cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(GameOptions::Parse(c.args, error).has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// The same `o` is assigned by one parse after another, so each group of checks speaks only of the
// parse just above it. Every parse is asserted before `o` is read, as a refused line leaves it
// empty.
TEST(GameOptions, ReadsEveryOption) {
  std::string error;
  // Mixes "--scale=3" with "--frames", "90" to show that both spellings fill the same kind of
  // field. "--headless" has to be here: without it "--frames" and "--keys" are refused.
  auto o = GameOptions::Parse(
      {"--data-dir", "d", "--fullscreen", "--scale=3", "--mute", "--no-ads", "--no-analytics",
       "--headless", "--frames", "90", "--keys=k.txt", "--screenshot", "s.png", "--level", "l.tmj"},
      error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_TRUE(o->fullscreen && o->mute && o->noAds && o->noAnalytics && o->headless);
  EXPECT_EQ(o->scale, 3);
  EXPECT_EQ(o->frames, 90u);
  EXPECT_EQ(o->keysPath, "k.txt");
  EXPECT_EQ(o->screenshotPath, "s.png");
  EXPECT_EQ(o->levelPath, "l.tmj");
  // Options that were not on the line must read as not given, so the game can tell them from ones
  // given a value.
  EXPECT_FALSE(o->assetsDir || o->recordPath || o->replayPath || o->help || o->version);
  o = GameOptions::Parse({"--layout", "wide", "--window=1920x1080"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->layout, "wide");
  EXPECT_EQ(o->window, (GameOptions::WindowSize{1920, 1080}));
  // With 8193 refused in the table above and 8192 accepted here, the limit is held from both
  // sides.
  o = GameOptions::Parse({"--window", "8192x8192"}, error);  // the largest
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->window, (GameOptions::WindowSize{8192, 8192}));
  o = GameOptions::Parse({"--assets=a", "--record", "r.txt"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->assetsDir, "a");
  EXPECT_EQ(o->recordPath, "r.txt");
  EXPECT_FALSE(o->headless || o->frames || o->scale);
  // The word after an option that takes a value is that value, even when it starts with dashes.
  // "--odd-folder-name" therefore becomes the folder and is not reported as an unknown argument.
  o = GameOptions::Parse({"--replay=r.txt", "--data-dir", "--odd-folder-name"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->replayPath, "r.txt");
  EXPECT_EQ(o->dataDir, "--odd-folder-name");
  // The second of these lines has "--headless" without "--frames", which the table above refuses
  // when "--help" is not there.
  EXPECT_TRUE(GameOptions::Parse({"--help"}, error)->help);
  // Help is help whatever else the line holds: what would be refused is not read.
  EXPECT_TRUE(GameOptions::Parse({"--headless", "--help"}, error)->help);
}

// Blank lines and lines starting with # give no event. The events come out in the order of their
// lines, with the key names already turned into SDL scancodes.
TEST(KeyScript, ReadsEventsInFrameOrder) {
  std::string error;
  auto events = ParseKeyScript("# New game\n3 down Return\n\n4 up return\n4 down Right\n", error);
  ASSERT_TRUE(events.has_value()) << error;
  // Frame 4 stands twice: several events may share a frame, and only a step back to an earlier
  // frame is refused. The lower-case "return" of the script gives the same key as "Return".
  const std::vector<KeyEvent> expected{{3, true, SDL_SCANCODE_RETURN},
                                       {4, false, SDL_SCANCODE_RETURN},
                                       {4, true, SDL_SCANCODE_RIGHT}};
  EXPECT_EQ(*events, expected);
  // The third word is a key's name, not a number: "2" means the digit key 2, not the scancode
  // whose value is 2.
  auto letters = ParseKeyScript("1 down M\n1 down 2\n1 down Escape\n", error);
  ASSERT_TRUE(letters.has_value()) << error;
  EXPECT_EQ((*letters)[0].key, SDL_SCANCODE_M);
  EXPECT_EQ((*letters)[1].key, SDL_SCANCODE_2);
  EXPECT_EQ((*letters)[2].key, SDL_SCANCODE_ESCAPE);
}

TEST(KeyScript, RefusesABadLineNamingIt) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"5 down Return\n4 up Return\n", "key script line 2: frame 4 comes before frame 5 of an earlier line"},
      {"0 down Return\n",             "key script line 1: frame \"0\" is not a whole number from 1"},
      {"x down Return\n",             "key script line 1: frame \"x\" is not a whole number from 1"},
      {"1 press Return\n",            "key script line 1: \"press\" is neither down nor up"},
      {"1 down NoSuchKey\n",          "key script line 1: \"NoSuchKey\" is not an SDL key name"},
      {"1 down\n",                    "key script line 1: expected \"FRAME down|up KEY\", got \"1 down\""},
  };
  // clang-format on
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(text, error).has_value()) << text;
    EXPECT_EQ(error, message);
  }
  // A frame of a million leading zeros is still frame 5, and the line names it so.
  std::string error;
  // The second line's frame is a million zeros and a 5. It must be read by value: 5 is less than
  // 6, so the complaint is about order and not about a bad number, and the message shows the value
  // rather than the digits as typed, which keeps it short.
  EXPECT_FALSE(
      ParseKeyScript("6 down Return\n" + std::string(1000000, '0') + "5 up Return\n", error));
  EXPECT_EQ(error, "key script line 2: frame 5 comes before frame 6 of an earlier line");
  // A folder given as the key script must fail rather than count as an empty script. Only the
  // start of the message is checked: `rfind` with position 0 can match nowhere but at the
  // beginning.
  EXPECT_FALSE(ReadKeyScript("/", error).has_value());
  EXPECT_EQ(error.rfind("key script \"/\": ", 0), 0u) << error;
  EXPECT_FALSE(ReadKeyScript("/no/such/keys.txt", error).has_value());
  EXPECT_EQ(error, "key script \"/no/such/keys.txt\": no such file");
  // A path is quoted whole up to a path's length, and escaped: cut at a word's length
  // it named another file without saying it was cut.
  const std::string deep = "/no/such/folder/with/a/long/name/for/the/keys.txt";
  EXPECT_FALSE(ReadKeyScript(deep, error).has_value());
  EXPECT_EQ(error, "key script \"" + deep + "\": no such file");
  // The path holds a real line feed, and the message must show it as a backslash and an n, so that
  // the error stays on one line.
  EXPECT_FALSE(ReadKeyScript("/no/such\nkeys.txt", error).has_value());
  EXPECT_EQ(error, "key script \"/no/such\\nkeys.txt\": no such file");
}

/// Runs kolo with `args`; its status, and its standard error in `err` (its standard output
/// in `out` when given). A `prefix` goes before the program (e.g. "timeout 20 ").
int RunKolo(const std::string& args, std::string& err, const std::string& prefix = "",
            std::string* out = nullptr) {
  // Each run its own file: ctest runs the tests of this program side by side.
  test::TempFolder scratch;
  const std::string errFile = (scratch.path() / "err.txt").string();
  const std::string outFile = (scratch.path() / "out.txt").string();
  // One string for the shell, nothing in it quoted: the shell splits `args` at spaces and runs any
  // $(...) in them, which the escaping test below relies on. A caller must therefore quote what
  // should stay one word. The prefix stands first so that it can set variables or wrap the
  // program, and it has to end with a space.
  const std::string command = prefix + std::string(KOLO_BINARY_DIR) + "/app/kolo " + args + " 2> " +
                              errFile + " > " + outFile;
  // `std::system` waits for the shell to end and returns a wait status, not an exit status, so the
  // result has to be taken apart with the macros below.
  const int status = std::system(command.c_str());
  // Replaces what `err` held, so a test can use one string for several runs and each check sees
  // only the latest.
  err = test::ReadText(errFile);
  if (out != nullptr) *out = test::ReadText(outFile);
  // A shell that did not exit normally gives -1, which matches none of the expected statuses. A
  // run stopped by a "timeout" prefix gives 124, so a program that hangs fails its test instead of
  // blocking it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The version goes to standard output with nothing on standard error, so a script can capture it.
// The log's first line has the same version after a capital "Kolo".
TEST(KoloProgram, SaysItsVersionAndWritesItFirstInTheLog) {
  std::string out;
  std::string err;
  EXPECT_EQ(RunKolo("--version", err, "", &out), 0);
  EXPECT_EQ(out, std::string("kolo ") + KOLO_PROJECT_VERSION + "\n");
  EXPECT_EQ(err, "");
  test::TempFolder folder;
  const auto data = folder.path() / "data";
  ASSERT_EQ(
      RunKolo("--headless --frames 2 --no-ads --no-analytics --data-dir " + data.string(), err), 0)
      << err;
  const std::string log = test::ReadText(data / "kolo.log");
  // Compares only the text before the first line feed. If the log had none, `find` would give npos
  // and `substr` the whole log, so a log of one unfinished line is still compared.
  EXPECT_EQ(log.substr(0, log.find('\n')), std::string("Kolo ") + KOLO_PROJECT_VERSION) << log;
}

TEST(KoloProgram, HelpNamesTheDataFolderItsVariableAndEveryExitStatus) {
  std::string out;
  std::string err;
  ASSERT_EQ(RunKolo("--help", err, "", &out), 0);
  EXPECT_EQ(out.rfind("Usage: kolo [options]\n", 0), 0u) << out;
  // Looked for as plain pieces of text, so the help can be laid out anew without touching this
  // test. The $ names must appear unexpanded, as the user would type them.
  for (const char* part :
       {"$KOLO_DATA_DIR", "$XDG_DATA_HOME/io.kolo.Kolo", "~/.local/share/io.kolo.Kolo",
        "--data-dir DIR", "--version", "$KOLO_ASSETS", "Exit status:"}) {
    EXPECT_NE(out.find(part), std::string::npos) << part;
  }
  // The statuses main() ends with, each once, on a line of its own that says what it
  // means: a script telling "another kolo is running" (try again later) from a folder
  // that can never be used (fix it) needs both to be distinct and documented.
  const std::string section = out.substr(out.find("Exit status:"));
  // Each pattern takes in the line feed before the status and the spaces around it, so a digit
  // elsewhere, such as in a limit or an option's text, is not taken for a status.
  const std::pair<const char*, const char*> statuses[] = {
      {"\n  0  ", "ended as asked"},
      {"\n  1  ", "failed while it ran"},
      {"\n  2  ", "a bad option"},
      {"\n  3  ", "another kolo is already running on the data folder"},
      {"\n  4  ", "no display"},
      {"\n  5  ", "the data folder cannot be used"},
  };
  for (const auto& [status, meaning] : statuses) {
    const std::size_t at = section.find(status);
    ASSERT_NE(at, std::string::npos) << status;
    // The search goes on one character past the first hit, so anything found is a second line for
    // the same status.
    EXPECT_EQ(section.find(status, at + 1), std::string::npos) << status << " twice";
    // `at` is the line feed in front of the status's line. The search for the line's end has to
    // start one further, or it would find that same line feed and leave an empty line to check.
    const std::size_t end = section.find('\n', at + 1);
    EXPECT_NE(section.substr(at, end - at).find(meaning), std::string::npos)
        << status << " on its line: " << section.substr(at, end - at);
  }
  // Everything refused with 2 before the game starts is named there (a --level file was
  // refused with 2 and not named).
  const std::size_t two = section.find("\n  2  ");
  // Cut out the same way as in the loop above, whose assertion has already made sure that "\n  2
  // " is in the section.
  const std::string twoLine = section.substr(two, section.find('\n', two + 1) - two);
  for (const char* refused :
       {"option", "key file", "level file", "record", "output path", "assets folder"}) {
    EXPECT_NE(twoLine.find(refused), std::string::npos) << refused << ": " << twoLine;
  }
}

// A level that cannot be played is not a reason to end: the run must still reach its last frame
// and exit with 0, with the cause named in the log.
TEST(KoloProgram, ALevelOfTheAssetsThatTheGameDoesNotPlayIsALogLineAndTheMenuStays) {
  test::TempFolder folder;
  // The shipped assets, but for a first level holding more rings than the game plays.
  const auto assets = folder.path() / "assets";
  std::filesystem::create_directories(assets);
  for (const auto& entry : std::filesystem::directory_iterator(KOLO_ASSETS_DIR)) {
    // Everything but "Level" is linked to the shipped assets instead of copied. "Level" must be a
    // real folder of the test's own: through a link, the write of level_1.json below would land in
    // the shipped levels.
    if (entry.path().filename() != "Level")
      std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
  }
  std::filesystem::create_directories(assets / "Level");
  const auto level = assets / "Level" / "level_1.json";
  // One more than the limit, 8192 + 1 = 8193, is the smallest count that must be refused. Both
  // numbers are spelled out in the message expected below, so a new limit means changing that text
  // as well.
  test::WriteText(level, FormatLevelDataConfig(test::LevelWithRings(kMaxLevelEntities + 1)));
  const auto keys = folder.path() / "keys.txt";
  test::WriteText(keys, "5 down Return\n6 up Return\n");  // New game
  std::string err;
  EXPECT_EQ(
      RunKolo("--headless --frames 30 --no-ads --no-analytics --assets " + assets.string() +
                  " --data-dir " + (folder.path() / "data").string() + " --keys " + keys.string(),
              err),
      0)
      << err;
  // The message must give the level file's full path, so that someone with several assets folders
  // can tell which file is meant.
  EXPECT_NE(err.find(level.string() +
                     ": 8193 rings, revival points, life pickups and moving spikes, more than "
                     "the 8192 a level the game plays may hold\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("Game start"), std::string::npos) << "no game was built: " << err;
}

// Status 5 is for a folder that waiting will not mend, unlike status 3 for one that is merely in
// use. The error is compared whole, so it must be the only thing on standard error.
TEST(KoloProgram, ADataFolderThatCannotBeUsedHasAStatusOfItsOwn) {
  test::TempFolder folder;
  const auto plain = folder.path() / "plain";
  test::WriteText(plain, "a file where the data folder should be");
  const auto lockFolder = folder.path() / "lock-folder";
  // A folder stands where the lock file belongs, so opening the lock fails although the data
  // folder itself is fine.
  std::filesystem::create_directories(lockFolder / "kolo.lock");
  // Three stages of failure: the path is a file, the path runs through a file, and the folder
  // exists but its lock cannot be opened. In the last two, the words after the last colon are the
  // system's own text for the error.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {plain, "it is not a folder"},
      {plain / "kolo", "it cannot be reached: Not a directory"},
      {lockFolder, "cannot open its lock file kolo.lock: Is a directory"},
  };
  for (const auto& [data, why] : cases) {
    std::string err;
    EXPECT_EQ(RunKolo("--headless --frames 2 --no-analytics --data-dir " + data.string(), err), 5)
        << data;
    EXPECT_EQ(err, "kolo: the data folder \"" + data.string() + "\" cannot be used: " + why + "\n");
  }
  // The file in the way must be neither replaced nor written to.
  EXPECT_EQ(test::ReadText(plain), "a file where the data folder should be");
}

// None of these runs names a --data-dir, so each must be a command line that is refused before any
// game is played. A command line that the program accepts does not belong here without a folder of
// its own.
TEST(KoloProgram, ABadOptionOrKeyFileEndsWithStatusTwoAndOneLine) {
  std::string err;
  EXPECT_EQ(RunKolo("--scale 9", err), 2);
  EXPECT_EQ(err, "kolo: --scale \"9\" is not a whole number from 1 to 8\n");
  // Refused before any picture is made (one of 16384 a side took 3.2 GB).
  EXPECT_EQ(RunKolo("--headless --frames 1 --window 16384x16384", err), 2);
  EXPECT_EQ(err, "kolo: --window \"16384x16384\" is not WIDTHxHEIGHT (each from 1 to 8192)\n");
  test::TempFolder folder;
  test::WriteText(folder.path() / "keys.txt", "1 down Return\n2 sideways Return\n");
  // The first line of the script is good and the second is bad, yet nothing may be played: the
  // whole script is checked before the first frame.
  EXPECT_EQ(RunKolo("--headless --frames 5 --keys " + (folder.path() / "keys.txt").string(), err),
            2);
  EXPECT_EQ(err, "kolo: key script line 2: \"sideways\" is neither down nor up\n");
}

TEST(KoloProgram, AnArgumentQuotedInTheErrorIsEscapedAndCutSoTheErrorStaysOneLine) {
  // The shell's printf puts a real line feed, escape byte or carriage return in the argument.
  const std::string longWord(5000, 'x');
  // The left side is shell text, the right side what must be printed. `\\n` reaches the shell's
  // printf as \n and becomes a real line feed, which must come back as a backslash and an n; the
  // escape byte, octal 033, comes back as \x1b. The control bytes stand inside the word because
  // $(...) strips line feeds at its end. The 5000 letters must be cut to 80 and "...".
  const std::pair<std::string, std::string> cases[] = {
      {"--scale \"$(printf '1\\n2')\"",
       "kolo: --scale \"1\\n2\" is not a whole number from 1 to 8\n"},
      {"--headless --frames \"$(printf '9\\033[2J')\"",
       "kolo: --frames \"9\\x1b[2J\" is not a whole number from 1 to 100000000\n"},
      {"--screenshot \"$(printf 'a\\rb.jpg')\"",
       "kolo: --screenshot \"a\\rb.jpg\" must name a .png file\n"},
      {"\"$(printf -- '--x\\ny')\"", "kolo: unknown argument \"--x\\ny\" (try --help)\n"},
      {"--scale " + longWord,
       "kolo: --scale \"" + std::string(80, 'x') + "...\" is not a whole number from 1 to 8\n"},
  };
  for (const auto& [args, expected] : cases) {
    std::string err;
    EXPECT_EQ(RunKolo(args, err), 2) << args;
    EXPECT_EQ(err, expected);
  }
}

TEST(KoloProgram, AScreenshotThatIsNotARegularFileIsRefusedBeforeTheRun) {
  test::TempFolder folder;
  const auto pipe = folder.path() / "pipe.png";
  // Asserted, since without the pipe the first case would meet a missing file and not the kind it
  // is about.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto directory = folder.path() / "folder.png";
  std::filesystem::create_directory(directory);
  // Each target ends in .png, so the check of the name passes and the refusal comes from what is
  // found at the path.
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {pipe, "a pipe, not a regular file"},
      {directory, "a folder, not a regular file"},
      // Found only after the last frame before, the whole run played for nothing.
      {folder.path() / "none" / "shot.png",
       "cannot create a temporary file beside it: No such file or directory"},
  };
  for (const auto& [target, kind] : cases) {
    std::string err;
    // A pipe no one reads blocked the write of the last frame forever.
    EXPECT_EQ(RunKolo("--headless --frames 1 --no-ads --no-analytics --data-dir " +
                          (folder.path() / "data").string() + " --screenshot " + target.string(),
                      err, "timeout 20 "),
              2)
        << target;
    EXPECT_EQ(err, "kolo: --screenshot \"" + target.string() + "\": " + kind + "\n");
  }
  // Refused before the run: nothing was played, so nothing was saved or logged.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
}

// Refusal goes by what the path leads to, and covers each path the run would write, including the
// one that --record derives from its argument.
TEST(KoloProgram, ARecordOrScreenshotOnAPipeADeviceOrAFolderIsRefusedBeforeTheRun) {
  test::TempFolder folder;
  const auto pipe = folder.path() / "pipe.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto full = folder.path() / "full.png";
  // The link's name ends in .png, so it serves for --screenshot as well as --record. It must be
  // followed to see that a device stands behind it.
  std::filesystem::create_symlink("/dev/full", full);
  const auto directory = folder.path() / "folder.txt";
  std::filesystem::create_directory(directory);
  // The saved game of a record goes beside it: that path is an output too.
  const auto besideFolder = folder.path() / "run.txt";
  // run.txt itself does not exist and would be a good target. Only the derived path,
  // run.txt.save.json, is blocked, so this case fails if that second output is not checked.
  std::filesystem::create_directory(folder.path() / "run.txt.save.json");
  // Starts with a space because it is appended straight after "--no-analytics".
  const std::string data = " --data-dir " + (folder.path() / "data").string();
  const struct {
    std::string option;
    std::filesystem::path target;
    // Differs from `target` only in the run.txt case, where the option is given one path and the
    // complaint is about the other.
    std::filesystem::path named;  // the path the line names
    std::string kind;
  } cases[] = {
      {"--record", pipe, pipe, "a pipe, not a regular file"},
      {"--record", full, full, "a device, not a regular file"},
      {"--record", directory, directory, "a folder, not a regular file"},
      {"--record", besideFolder, folder.path() / "run.txt.save.json",
       "a folder, not a regular file"},
      {"--screenshot", full, full, "a device, not a regular file"},
  };
  for (const auto& c : cases) {
    std::string err;
    // The record's open blocked forever on a pipe no one reads.
    EXPECT_EQ(RunKolo("--headless --frames 1 --no-ads --no-analytics" + data + " " + c.option +
                          " " + c.target.string(),
                      err, "timeout 20 "),
              2)
        << c.target;
    EXPECT_EQ(err, "kolo: " + c.option + " \"" + c.named.string() + "\": " + c.kind + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data")) << "nothing was played";
  // `is_symlink` looks at the link itself: a write that put a new file in its place would leave a
  // regular file here. The pipe is checked for the same reason.
  EXPECT_TRUE(std::filesystem::is_symlink(full));
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

// The fault shows only once the picture is being written, after the run, so the status is 1 for a
// failure while running and not 2 for a refused option.
TEST(KoloProgram, AScreenshotThatCannotBeWrittenWholeFailsWithOneLineAndKeepsTheOldFile) {
  test::TempFolder folder;
  const auto shot = folder.path() / "shot.png";
  test::WriteText(shot, "the old picture");
  std::string err;
  // The handset's picture takes far more than 4 KiB: the write fails part way.
  EXPECT_EQ(RunKolo("--headless --frames 2 --no-ads --no-analytics --data-dir " +
                        (folder.path() / "data").string() + " --screenshot " + shot.string(),
                    err, test::OnAFullDisk(4096) + "timeout 60 "),
            1)
      << err;
  EXPECT_NE(err.find("Capture: cannot write " + shot.string() + ": write: File too large\n"),
            std::string::npos)
      << err;
  // The old text can survive only if the new picture is not written over it in place. Compared
  // with == inside EXPECT_TRUE so that a failure does not print a whole picture.
  EXPECT_TRUE(test::ReadText(shot) == "the old picture") << "the old file is kept";
}

TEST(KoloProgram, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
  test::TempFolder folder;
  const auto data = folder.path() / "data";
  std::filesystem::create_directories(data);
  {
    // A store larger than any one file may grow: every save of it fails.
    PreferenceStore store(data);
    // With 20000 bytes of padding the store cannot fit under the 8192-byte limit set for the game
    // below. This process has no such limit, so the store is written whole here.
    store.SetString("padding", std::string(20000, 'p'));
    store.Flush();
  }
  // Read after the store above has been flushed and closed, so it is exactly what the game will
  // find.
  const std::string before = test::ReadText(data / "preferences.json");
  const auto keys = folder.path() / "keys.txt";
  test::WriteText(keys, "5 down Return\n6 up Return\n70 down Right\n100 up Right\n");
  std::string err;
  // The signal left as it is: a game that does not ignore it dies in the middle of a save.
  EXPECT_EQ(RunKolo("--headless --frames 120 --no-ads --no-analytics --data-dir " + data.string() +
                        " --keys " + keys.string(),
                    err, test::UnderAFileSizeLimit(8192) + "timeout 60 "),
            0)
      << err;
  EXPECT_NE(err.find("preferences: not saved: " + (data / "preferences.json").string() +
                     ": write: File too large"),
            std::string::npos)
      << err;
  // Equal to the byte: the failed saves must leave neither a shortened file nor a partly new one.
  EXPECT_EQ(test::ReadText(data / "preferences.json"), before);
}

TEST(KoloProgram, AHeadlessRunPlaysTheKeysSavesOnQuitAndWritesTheLastFrame) {
  test::TempFolder folder;
  const auto keys = folder.path() / "keys.txt";
  // New game at frame 5, roll right for half a second once the level runs.
  test::WriteText(keys, "5 down Return\n6 up Return\n70 down Right\n100 up Right\n");
  const auto shot = folder.path() / "shot.png";
  std::string err;
  const std::string args = "--headless --frames 120 --no-ads --no-analytics --data-dir " +
                           (folder.path() / "data").string() + " --keys " + keys.string() +
                           " --screenshot " + shot.string();
  ASSERT_EQ(RunKolo(args, err), 0) << err;
  test::Png png(shot);
  ASSERT_TRUE(png.loaded());
  // With neither --scale nor --window given, the picture is the whole handset at scale 2, 304 x
  // 770 pixels.
  EXPECT_EQ(png.width(), 304);
  EXPECT_EQ(png.height(), 770);
  // Opened only after the program has ended, so it reads what was saved on quitting.
  PreferenceStore store(folder.path() / "data");
  // The value is itself JSON text kept as a string in the store, so it needs a parse of its own.
  auto saved = SaveDataFromJson(store.GetString("SAVE_KEY"));
  // Checked from the outside in: the text parsed, it holds a game in progress, and that game is
  // marked valid. The && stops at the first that fails, so nothing empty is read.
  ASSERT_TRUE(saved && saved->data && saved->data->valid) << store.GetString("SAVE_KEY");
  EXPECT_EQ(saved->level, 1);
  EXPECT_GT(saved->data->ballPositionX, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "events.jsonl"));
}

TEST(KoloProgram, TheDataDirOptionOutranksTheEnvironmentForEverythingKeptThere) {
  test::TempFolder folder;
  const auto data = folder.path() / "data";
  // Named in the environment but never created, so finding it after the run would mean that
  // something was still written by the variable's path.
  const auto other = folder.path() / "other";
  std::filesystem::create_directories(data);
  // A binding that cannot be used: its log line shows where controls.json was read from.
  test::WriteText(data / "controls.json", R"({"keyboard": {"up": "NoSuchKey"}})");
  std::string err;
  ASSERT_EQ(RunKolo("--headless --frames 3 --no-ads --no-analytics --data-dir " + data.string(),
                    err, "KOLO_DATA_DIR=" + other.string() + " "),
            0)
      << err;
  const std::string log = test::ReadText(data / "kolo.log");
  // The bad key name is in the controls.json of `data` alone, so its presence in this log shows
  // that both the controls and the log followed the option.
  EXPECT_NE(log.find("NoSuchKey"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(other));
}

// The order of the two runs matters: the refused one goes first, while the folder does not exist
// yet, so that its absence afterwards proves it was left alone. The headless run then uses the
// same path.
TEST(KoloProgram, WithoutADisplayItSaysSoInOneLineAndEndsAtOnceLeavingTheFolderAlone) {
  test::TempFolder folder;
  const auto data = folder.path() / "data";
  std::string err;
  // Without a display SDL found a driver that shows nothing, and the game ran unseen for
  // ever, holding the folder's lock.
  EXPECT_EQ(RunKolo("--no-analytics --data-dir " + data.string(), err,
                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "),
            4);
  EXPECT_EQ(err.rfind("kolo: no display found", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
  // Has to be checked before the headless run below, which plays on this path.
  EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder was touched";
  // Headless needs none.
  EXPECT_EQ(RunKolo("--headless --frames 2 --no-analytics --data-dir " + data.string(), err,
                    "env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "),
            0)
      << err;
}

TEST(KoloProgram, ASecondGameOnTheSameDataFolderSaysSoAndLeavesItsStoreAlone) {
  test::TempFolder folder;
  const auto data = folder.path() / "data";
  std::filesystem::create_directories(data);
  {
    PreferenceStore store(data);
    store.SetString("SAVE_KEY", "kept");
    store.Flush();
  }
  // Taken before the lock is acquired and after the store is closed, as the state that the refused
  // game must not change.
  const std::string before = test::ReadText(data / "preferences.json");
  std::string error;
  // Holds the folder as a running game would.
  std::optional<DataFolderLock> running = DataFolderLock::Acquire(data, error);
  ASSERT_TRUE(running) << error;
  std::string err;
  const std::string args = "--headless --frames 30 --no-analytics --data-dir " + data.string();
  EXPECT_EQ(RunKolo(args, err), 3);
  EXPECT_EQ(err,
            "kolo: another kolo is already running on the data folder \"" + data.string() + "\"\n");
  EXPECT_EQ(test::ReadText(data / "preferences.json"), before);
  EXPECT_FALSE(std::filesystem::exists(data / "kolo.log.1"));
  // Gives up the lock. The same command then succeeds, which shows that the status 3 came from the
  // lock and from nothing else about the folder.
  running.reset();
  EXPECT_EQ(RunKolo(args, err), 0) << err;
}

// Three runs in a fixed order: two that name the old folder outright and must copy nothing, then
// one that names none and must find the new folder missing and fill it from the old.
TEST(KoloProgram, APlayersFolderOfTheOldNameIsCopiedToTheNewOneAndPlayedOnThere) {
  test::TempFolder share;
  const auto old = share.path() / "kolo";
  const auto fresh = share.path() / "io.kolo.Kolo";
  std::filesystem::create_directories(old / "Level");
  {
    PreferenceStore store(old);
    store.SetString("SAVE_KEY", "kept");
    ASSERT_TRUE(store.Flush());
  }
  test::WriteText(old / "kolo.log", "the old folder's last run\n");
  // A binding that cannot be used: the new run's log shows which controls.json it read.
  test::WriteText(old / "controls.json", R"({"keyboard": {"up": "NoSuchKey"}})");
  test::WriteText(old / "Level" / "level_1.json", "the game's own data");
  // Names no folder: each run gets its own through an option or through the environment.
  // XDG_DATA_HOME points at `share` in all three, so a copy made too early would show up as
  // `fresh`.
  const std::string args = "--headless --frames 3 --no-ads --no-analytics";
  std::string err;
  // --data-dir and $KOLO_DATA_DIR name the folder to play on as they stand: nothing copied.
  ASSERT_EQ(RunKolo(args + " --data-dir " + old.string(), err,
                    "env XDG_DATA_HOME=" + share.path().string() + " "),
            0)
      << err;
  ASSERT_EQ(RunKolo(args, err,
                    "env KOLO_DATA_DIR=" + old.string() +
                        " XDG_DATA_HOME=" + share.path().string() + " "),
            0)
      << err;
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // Read only now, because the two runs above played in the old folder and wrote to it. What
  // counts is its state just before the run that copies.
  const std::string oldLog = test::ReadText(old / "kolo.log");
  const std::string preferences = test::ReadText(old / "preferences.json");
  // KOLO_DATA_DIR is removed in case the tests themselves run with it set, since it would name the
  // folder and no copy would be made.
  ASSERT_EQ(RunKolo(args, err, "env -u KOLO_DATA_DIR XDG_DATA_HOME=" + share.path().string() + " "),
            0)
      << err;
  const std::string log = test::ReadText(fresh / "kolo.log");
  EXPECT_NE(log.find("Data folder: copied the player's 4 files of \"" + old.string() + "\" to \"" +
                     fresh.string() + "\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("NoSuchKey"), std::string::npos) << log;
  // Shows the order of the steps: the old log is copied first, and only then does the new run
  // start its own, moving the copy to kolo.log.1.
  EXPECT_EQ(test::ReadText(fresh / "kolo.log.1"), oldLog) << "the copied log, rotated";
  EXPECT_EQ(PreferenceStore(fresh).GetString("SAVE_KEY"), "kept");
  // Only the player's own files are taken over; the old "Level" folder holds the game's data and
  // must stay behind.
  EXPECT_FALSE(std::filesystem::exists(fresh / "Level"));
  // The old folder as it was before this run.
  EXPECT_EQ(test::ReadText(old / "preferences.json"), preferences);
  EXPECT_EQ(test::ReadText(old / "kolo.log"), oldLog);
  EXPECT_EQ(test::ReadText(old / "Level" / "level_1.json"), "the game's own data");
}

}  // namespace
}  // namespace kolo::app
