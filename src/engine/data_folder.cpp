#include "engine/data_folder.hpp"

#include <cstdlib>
#include <system_error>

namespace kolo::engine {

namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

}  // namespace

std::filesystem::path DataFolder() {
  std::filesystem::path folder;
  if (const char* own = NonEmptyEnv("KOLO_DATA_DIR")) {
    folder = own;
  } else if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
    folder = std::filesystem::path(xdg) / "kolo";
  } else if (const char* home = NonEmptyEnv("HOME")) {
    folder = std::filesystem::path(home) / ".local" / "share" / "kolo";
  } else {
    folder = "kolo-data";
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace kolo::engine
