/*
 * Settles on one folder path and tries to create it, missing parents included.
 */
#include "engine/data_folder.hpp"

#include <system_error>

#include "store/data_folder.hpp"

namespace kolo::engine {

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& chosen) {
  std::filesystem::path folder = chosen ? *chosen : kolo::DefaultDataFolder();
  // An empty `chosen` lands here too, not only an empty default.
  if (folder.empty()) folder = "kolo-data";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace kolo::engine
