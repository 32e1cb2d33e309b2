/*
 * Works out where the player's data lives by trying the environment first and the user database
 * last; it only builds a path.
 */
#include "store/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kolo {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFromUserDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  // Copied into the result here, as pw_dir points into the local buffer.
  return found->pw_dir;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (auto own = Environment("KOLO_DATA_DIR"); !own.empty()) return own;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::filesystem::path xdg = Environment("XDG_DATA_HOME"); xdg.is_absolute()) {
    return xdg / "kolo";
  }
  std::string home = Environment("HOME");
  if (home.empty()) home = HomeFromUserDatabase();
  // Without this return, an empty home would yield the relative path .local/share/kolo.
  if (home.empty()) return {};
  return std::filesystem::path(home) / ".local" / "share" / "kolo";
}

}  // namespace kolo
