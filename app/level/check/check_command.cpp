/*
 * Runs the level check over a list of files, printing findings as it goes and folding the outcomes
 * into one exit code.
 */
#include "check/check_command.hpp"

#include <cstdio>

#include "check/level_check.hpp"

namespace kolo::level {

int RunCheck(const std::vector<std::string>& files) {
  bool unreadable = false;
  bool broken = false;
  for (const std::string& path : files) {
    const FileCheck check = CheckLevelFile(path);
    if (!check.readable) {
      std::fprintf(stderr, "%s\n", check.readError.c_str());
      unreadable = true;
      continue;
    }
    for (const Finding& finding : check.report.findings()) {
      std::printf("%s\n", CheckReport::Format(path, finding).c_str());
    }
    // A file with warnings alone still gets its OK line after them.
    if (!check.report.AnyBroken()) {
      std::printf("%s\n",
                  CheckReport::OkLine(path, check.rings, check.width, check.height).c_str());
    }
    broken = broken || check.report.AnyBroken();
  }
  // Tested first, so one unreadable file among broken ones gives 2, not 1.
  if (unreadable) return 2;
  return broken ? 1 : 0;
}

}  // namespace kolo::level
