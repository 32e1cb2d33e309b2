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
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (auto own = Environment("KOLO_DATA_DIR"); !own.empty()) return own;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  std::filesystem::path share = Environment("XDG_DATA_HOME");
  if (!share.is_absolute()) {
    std::string home = Environment("HOME");
    if (home.empty()) home = HomeFromUserDatabase();
    if (home.empty()) return {};
    share = std::filesystem::path(home) / ".local" / "share";
  }
  const std::filesystem::path folder = share / kDataFolderName;
  // A player from before the folder had its own name keeps playing on the old one, saved
  // game and all, until a folder of the new name exists.
  const std::filesystem::path old = share / kOldDataFolderName;
  std::error_code ignored;
  if (!std::filesystem::exists(folder, ignored) &&
      std::filesystem::is_regular_file(old / "preferences.json", ignored)) {
    return old;
  }
  return folder;
}

}  // namespace kolo
