// kolo-level: the level designer's tool. Checks levels against the rules a level must keep,
// searches for a solution script, and draws a level with the game's own art.

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "check/check_command.hpp"
#include "common/level_text_file.hpp"
#include "solve/prove_command.hpp"
#include "solve/solve_command.hpp"
#include "tiled/tiled_command.hpp"
#ifdef KOLO_LEVEL_DRAW
#include "draw/draw_command.hpp"
#endif

namespace {

constexpr int kUsageError = 2;

const char* Usage() {
  return "usage: kolo-level check FILE...\n"
         "       kolo-level solve FILE [--budget SECONDS] [-o SCRIPT]\n"
         "       kolo-level prove FILE... [--budget SECONDS] [--witness DIR]\n"
         "       kolo-level draw FILE -o OUT.png [--scale N] [--assets DIR]\n"
         "       kolo-level export-tiled FILE -o MAP.tmj [--assets DIR]\n"
         "       kolo-level import-tiled MAP.tmj -o FILE\n"
         "check: one line per broken rule, \"FILE: cell (i, j): rule\"; warnings start\n"
         "  \"warning:\". Exit 0 when every rule holds, 1 when one is broken, 2 when a\n"
         "  file cannot be read.\n"
         "solve: searches held-key moves on the game's rules for a kolo-sim input script\n"
         "  that passes the level with every ring (default budget 60 s); progress on\n"
         "  standard error, the script to SCRIPT or standard output. Exit 0 when solved,\n"
         "  1 when it gives up, 2 for a bad argument or level. SCRIPT, as OUT.png, must be\n"
         "  a new or a regular file.\n"
         "prove: decides whether a level can trap a player: a state reachable in play from\n"
         "  which nothing finishes. One line per trap (with --witness, a kolo-sim script\n"
         "  into it in DIR) or ring or exit never reached. Exit 0 proven, 1 a trap or a\n"
         "  target never reached, 2 a file that cannot be read, 3 undecided in the budget\n"
         "  (default 300 s a level).\n"
         "draw: the whole level as the game draws it at its start, with its own art\n"
         "  (--assets DIR, default the source tree's assets), N output pixels per level\n"
         "  pixel (--scale, 1..8, default 1); the start cell's ball box is outlined in\n"
         "  magenta, each moving spike's patrol rectangle in orange.\n"
         "export-tiled: the level as a map for the Tiled editor, with the tileset\n"
         "  kolo_tiles.tsj and its atlas beside it. import-tiled: the map back as a level,\n"
         "  held to every check rule and written only when none is broken. Exit 0 when\n"
         "  written, 1 when a rule is broken, 2 when the input cannot be read or mapped.\n";
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(Usage(), stderr);
    return kUsageError;
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(Usage(), stdout);
    return 0;
  }
  if (command == "check") {
    if (rest.empty()) {
      std::fputs("kolo-level check: no level file given\n", stderr);
      return kUsageError;
    }
    return kolo::level::RunCheck(rest);
  }
  if (command == "solve") return kolo::level::RunSolve(rest);
  if (command == "prove") return kolo::level::RunProve(rest);
  if (command == "export-tiled") return kolo::level::RunExportTiled(rest);
  if (command == "import-tiled") return kolo::level::RunImportTiled(rest);
#ifdef KOLO_LEVEL_DRAW
  if (command == "draw") return kolo::level::RunDraw(rest);
#else
  if (command == "draw") {
    std::fputs("kolo-level draw: this build has no engine to draw with (KOLO_BUILD_ENGINE off)\n",
               stderr);
    return kUsageError;
  }
#endif
  std::fprintf(stderr, "kolo-level: unknown command \"%s\"\n%s",
               kolo::level::PrintableText(command).c_str(), Usage());
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write then fails with one line, the old file kept,
  // instead of the signal killing the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolo-level: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kolo-level: internal error\n");
  }
  return 3;
}
