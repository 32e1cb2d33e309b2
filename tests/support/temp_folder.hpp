#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kolo::test {

/// A private folder under the system's temporary folder, named after `tag`, removed with
/// everything in it when destroyed. Throws std::runtime_error when it cannot be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "kolo-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    _path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// Writes `text` to the file `name` in the folder (replacing it); returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = _path / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  /// The bytes of the file `name` in the folder (empty when it cannot be read).
  std::string Read(const std::string& name) const {
    std::ifstream in(_path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The path of `name` in the folder; nothing is made.
  std::string PathOf(const std::string& name) const { return (_path / name).string(); }
  const std::filesystem::path& path() const { return _path; }
  /// A link `name` in the folder to `target`; returns its path.
  std::string Link(const std::string& name, const std::string& target) const {
    const std::string file = PathOf(name);
    std::filesystem::create_symlink(target, file);
    return file;
  }
  /// A named pipe `name` in the folder that no one reads or writes: opening it without
  /// O_NONBLOCK waits forever. Throws std::runtime_error when it cannot be made.
  std::string Fifo(const std::string& name) const {
    const std::string file = PathOf(name);
    if (mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    return file;
  }

 private:
  std::filesystem::path _path;
};

}  // namespace kolo::test
