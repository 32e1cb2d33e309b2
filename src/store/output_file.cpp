#include "store/output_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "store/regular_file.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

/// The file to write for the output path `file`: the path itself, or through a link the
/// file it names. Nullopt, with `error` set, when the path is refused as an output.
std::optional<fs::path> Target(const fs::path& file, std::string& error) {
  error = RefuseOutputFile(file);
  if (!error.empty()) return std::nullopt;
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
  std::error_code ec;
  fs::path target = fs::canonical(file, ec);
  // A link to nothing: the rename puts the new file in the link's place.
  if (ec) return file;
  return target;
}

/// The permissions the new file gets: those of the file it replaces, else a new file's.
mode_t ModeFor(const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    return static_cast<mode_t>(info.st_mode & 07777);
  }
  return file_steps::NewFileMode();
}

/// Whether the folder of `target` takes new files: one is made beside it and removed.
bool CanMakeFileBeside(const fs::path& target, std::string& error) {
  std::string temporary;
  file_steps::Descriptor probe = file_steps::CreateTemporaryBeside(target, 0600, temporary, error);
  if (probe.get() < 0) return false;
  probe.Close();
  ::unlink(temporary.c_str());
  return true;
}

}  // namespace

std::string WriteOutputFile(const fs::path& file, std::string_view contents) {
  std::string error;
  const std::optional<fs::path> target = Target(file, error);
  if (!target) return error;
  return file_steps::ReplaceWholeFile(*target, contents, ModeFor(*target)).error;
}

std::string ProbeOutputFile(const fs::path& file) {
  std::string error;
  const std::optional<fs::path> target = Target(file, error);
  if (target) CanMakeFileBeside(*target, error);
  return error;
}

std::optional<GrowingOutputFile> GrowingOutputFile::Prepare(const fs::path& file,
                                                            std::string& error) {
  std::optional<fs::path> target = Target(file, error);
  if (!target || !CanMakeFileBeside(*target, error)) return std::nullopt;
  return GrowingOutputFile(std::move(*target));
}

std::string GrowingOutputFile::Begin(std::string_view first) {
  _open = file_steps::Descriptor();
  std::string error = RefuseOutputFile(_target);
  if (!error.empty()) return error;
  std::string temporary;
  file_steps::Descriptor fd =
      file_steps::CreateTemporaryBeside(_target, ModeFor(_target), temporary, error);
  if (fd.get() < 0) return error;
  error = file_steps::WriteAll(fd.get(), first);
  if (error.empty()) error = file_steps::SyncAndCheckSize(fd.get(), first.size());
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  error = file_steps::RenameIntoPlace(temporary, _target);
  if (!error.empty()) return error;
  _open = std::move(fd);
  return file_steps::SyncFolder(file_steps::FolderOf(_target));
}

std::string GrowingOutputFile::Append(std::string_view bytes) {
  if (_open.get() < 0) return "the file is not open";
  return file_steps::WriteAll(_open.get(), bytes);
}

}  // namespace kolo
