#pragma once

#include <cstddef>
#include <string>

namespace kolo::test {

/// The shell's words that run a program, put before it, on a disk with room for only
/// `bytes` more bytes in any one file: a write past them fails, as on a full disk (the
/// signal of a file size limit is ignored, as a full disk sends none).
inline std::string OnAFullDisk(std::size_t bytes) {
  return "trap '' XFSZ; prlimit --fsize=" + std::to_string(bytes) + " ";
}

/// The shell's words that run a program under a file size limit of `bytes`, its signal
/// left as it is: a program that does not ignore it is killed by a write past the limit.
inline std::string UnderAFileSizeLimit(std::size_t bytes) {
  return "prlimit --fsize=" + std::to_string(bytes) + " ";
}

}  // namespace kolo::test
