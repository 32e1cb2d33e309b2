/*
 * Settles on one non-empty path, then tries to create that folder before handing it back.
 */
#include "engine/data_folder.hpp"

#include <system_error>

#include "store/data_folder.hpp"

namespace kolo::engine {

std::filesystem::path DataFolder() {
  std::filesystem::path folder = kolo::DefaultDataFolder();
  if (folder.empty()) folder = "kolo-data";
  std::error_code ignored;
  // Creates missing parents too; the error_code overload reports failure without throwing.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace kolo::engine
