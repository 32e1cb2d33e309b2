/*
 * Replaces a store file whole, or sets one aside under a time-stamped name, without leaving a
 * half-written file under a final name. Writing the bytes is left to file_steps, which fills and
 * syncs a temporary file in the same folder. Replacing renames that file over the target, while
 * moving and copying aside both end in one helper that skips names already taken. Once the rename
 * has worked, one process-wide hook runs, so it finds the file already in place.
 */
#include "store/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "store/file_steps.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

using file_steps::ErrnoText;
using file_steps::FolderOf;

// Built at the first call, so code that runs before main can set it too. It starts empty, and
// calling an empty std::function throws, hence the test before the call below.
std::function<void()>& DurableChangeHook() {
  static std::function<void()> hook;
  return hook;
}

void RaiseDurableChange() {
  if (DurableChangeHook()) DurableChangeHook()();
}

// Whole seconds only: two calls within one second give the same text, so names built from it still
// need a numbered suffix.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// Renames without replacing; falls back to link and unlink where the file system does
/// not offer the no-replace rename. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // link fails with EEXIST when the name is taken, where a plain rename would overwrite. Between
  // the two calls the file has both names, so a kill there loses nothing.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

std::string ReplaceFileDurably(const fs::path& file, std::string_view contents) {
  std::error_code ec;
  fs::create_directories(FolderOf(file), ec);
  if (ec) return "cannot create the folder: " + ec.message();
  const file_steps::Replaced replaced = file_steps::ReplaceWholeFile(file, contents, 0600);
  // The new file is in place even when the folder sync failed, so it is copied on.
  if (replaced.inPlace) RaiseDurableChange();
  return replaced.error;
}

namespace {

/// Renames `from` to the first free name "<file>.<tag>-<UTC time>[-N]"; the new name, or
/// the error.
MoveAsideResult RenameToFreeName(const fs::path& from, const fs::path& file, std::string_view tag) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    // With the bare name and "-2" taken, the third attempt tries "-3"; only EEXIST leads to
    // another attempt.
    fs::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const int error = RenameNoReplace(from, target);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, ErrnoText("rename to " + target.string(), error)};
    file_steps::SyncFolder(FolderOf(file));
    RaiseDurableChange();
    return {std::move(target), {}};
  }
  return {{}, "no free name beside " + file.string()};
}

}  // namespace

MoveAsideResult MoveFileAside(const fs::path& file, std::string_view tag) {
  return RenameToFreeName(file, file, tag);
}

MoveAsideResult CopyFileAside(const fs::path& file, std::string_view contents,
                              std::string_view tag) {
  std::string temporary;
  std::string error;
  file_steps::Descriptor fd = file_steps::CreateTemporaryBeside(file, 0600, temporary, error);
  if (fd.get() < 0) return {{}, error};
  error = file_steps::WriteAll(fd.get(), contents);
  if (error.empty()) error = file_steps::SyncAndCheckSize(fd.get(), contents.size());
  // The close runs whatever came before, but its error counts only when no earlier step failed.
  if (const int closed = fd.Close(); error.empty() && closed != 0)
    error = ErrnoText("close", closed);
  MoveAsideResult result;
  if (error.empty()) result = RenameToFreeName(temporary, file, tag);
  if (!error.empty() || !result.error.empty()) {
    ::unlink(temporary.c_str());
    if (!error.empty()) result.error = error;
  }
  return result;
}

void RemoveLeftoverTemporaryFiles(const fs::path& file) {
  // For "scores" the prefix is "scores.tmp-", 11 bytes, so only 17-byte names starting with it are
  // removed.
  const std::string prefix =
      std::filesystem::path(file_steps::TemporaryPrefix(file)).filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkostemp appends exactly six characters.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

std::function<void()> SetDurableChangeHook(std::function<void()> hook) {
  // The swap leaves the previous hook in the parameter, which is then returned.
  std::swap(DurableChangeHook(), hook);
  return hook;
}

}  // namespace kolo
