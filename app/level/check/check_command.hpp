#pragma once

#include <string>
#include <vector>

namespace kolo::level {

/// `kolo-level check FILE...`: checks each file, writes every broken rule and warning to
/// standard output, one line each, and a file that cannot be read to standard error.
/// Returns 2 when any file cannot be read, else 1 when any rule is broken, else 0.
int RunCheck(const std::vector<std::string>& files);

}  // namespace kolo::level
