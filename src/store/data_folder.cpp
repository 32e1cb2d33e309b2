#include "store/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/data_folder_lock.hpp"
#include "store/file_steps.hpp"
#include "store/line_text.hpp"

namespace kolo {
namespace {

namespace fs = std::filesystem;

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

/// The folder the player's data folder lies in when no variable of the game's own names
/// it: $XDG_DATA_HOME, else the home's .local/share; empty without a home.
fs::path SharedDataFolder() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  fs::path share = Environment("XDG_DATA_HOME");
  if (share.is_absolute()) return share;
  std::string home = Environment("HOME");
  if (home.empty()) home = HomeFromUserDatabase();
  if (home.empty()) return {};
  return fs::path(home) / ".local" / "share";
}

/// Whether `old` is a player's folder of before, to be played on (or copied from) while
/// no folder `fresh` of the new name exists: it holds a saved game.
bool PlaysOnTheOldFolder(const fs::path& fresh, const fs::path& old) {
  std::error_code ignored;
  return !fs::exists(fresh, ignored) && fs::is_regular_file(old / "preferences.json", ignored);
}

// What the game keeps for the player in the data folder, each file written by its owner:
// the store (saved game, scores, settings), the log of this run and the one before, the
// analytics events of this run and the one before, the player's own keys and pad mappings.
constexpr std::string_view kPlayersFiles[] = {
    "preferences.json", "kolo.log",      "kolo.log.1",          "events.jsonl",
    "events.jsonl.1",   "controls.json", "gamecontrollerdb.txt"};
// A store file that could not be read is set aside under a name of its own, kept for the
// player.
constexpr std::string_view kSetAsidePrefix = "preferences.json.unreadable-";
// The folder a copy is made in, beside the new one, renamed to it once whole.
constexpr std::string_view kCopyInfix = ".copy-";

bool IsPlayersFile(std::string_view name) {
  for (const std::string_view file : kPlayersFiles) {
    if (name == file) return true;
  }
  return name.starts_with(kSetAsidePrefix);
}

// Built with append: g++ 12 misreads a chain of + from a literal as overlapping copies.
std::string Quoted(const fs::path& path) {
  std::string quoted(1, '"');
  quoted.append(QuoteForLine(path.string(), kMaxQuotedPathBytes)).push_back('"');
  return quoted;
}

/// The name of a folder a copy to `fresh` is made in, less its six random characters.
std::string CopyPrefix(const fs::path& fresh) {
  std::string prefix(1, '.');
  prefix.append(fresh.filename().string()).append(kCopyInfix);
  return prefix;
}

/// Copies the regular file open as `from` to `to` with the store's steps: a temporary file
/// beside it, synced and its size checked, renamed into place. Empty, or one line.
std::string CopyOpenFile(int from, const fs::path& to, mode_t mode) {
  std::string temporary;
  std::string error;
  file_steps::Descriptor out = file_steps::CreateTemporaryBeside(to, mode, temporary, error);
  if (out.get() < 0) return error;
  std::vector<char> buffer(std::size_t{1} << 16);
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = file_steps::ErrnoText("read", errno);
      break;
    }
    if (got == 0) break;
    error = file_steps::WriteAll(out.get(), {buffer.data(), static_cast<std::size_t>(got)});
    if (!error.empty()) break;
    total += static_cast<std::size_t>(got);
  }
  if (error.empty()) error = file_steps::SyncAndCheckSize(out.get(), total);
  if (const int closed = out.Close(); error.empty() && closed != 0)
    error = file_steps::ErrnoText("close", closed);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  return file_steps::RenameIntoPlace(temporary, to);
}

/// Copies the player's files of `old` into the empty folder `copy`, which is synced after.
/// The number copied; nullopt with `error` set ("kolo.log: write: ...") on the first
/// failure. What is not a regular file (a folder, a pipe in a file's place) is left.
std::optional<int> CopyPlayersFiles(const fs::path& old, const fs::path& copy, std::string& error) {
  int copied = 0;
  std::error_code ec;
  for (fs::directory_iterator it(old, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsPlayersFile(name)) continue;
    // Not blocking: a pipe in a file's place is only looked at, never read.
    file_steps::Descriptor from(
        ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (from.get() < 0) {
      if (errno == ENOENT) continue;
      error = file_steps::ErrnoText(QuoteForLine(name) + ": open", errno);
      return std::nullopt;
    }
    struct stat info {};
    if (::fstat(from.get(), &info) != 0) {
      error = file_steps::ErrnoText(QuoteForLine(name) + ": inspect", errno);
      return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) continue;
    error = CopyOpenFile(from.get(), copy / name, static_cast<mode_t>(info.st_mode & 0777));
    if (!error.empty()) {
      error = QuoteForLine(name) + ": " + error;
      return std::nullopt;
    }
    ++copied;
  }
  if (ec) {
    error = "cannot list the folder: " + ec.message();
    return std::nullopt;
  }
  error = file_steps::SyncFolder(copy);
  if (!error.empty()) return std::nullopt;
  return copied;
}

/// Removes the folders a copy killed midway left beside `fresh` (only the game holding the
/// old folder's lock makes them).
void RemoveLeftoverCopies(const fs::path& fresh) {
  const std::string prefix = CopyPrefix(fresh);
  std::error_code ec;
  for (fs::directory_iterator it(fresh.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkdtemp appends exactly six characters.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove_all(it->path(), ignored);
    }
  }
}

}  // namespace

fs::path DefaultDataFolder() {
  if (auto own = Environment("KOLO_DATA_DIR"); !own.empty()) return own;
  const fs::path share = SharedDataFolder();
  if (share.empty()) return {};
  const fs::path folder = share / kDataFolderName;
  // A player from before the folder had its own name whose files could not be copied to
  // it keeps playing on the old one, saved game and all, until a folder of the new name
  // exists.
  const fs::path old = share / kOldDataFolderName;
  return PlaysOnTheOldFolder(folder, old) ? old : folder;
}

std::string CarryOverOldDataFolder() {
  if (!Environment("KOLO_DATA_DIR").empty()) return {};
  const fs::path share = SharedDataFolder();
  if (share.empty()) return {};
  const fs::path fresh = share / kDataFolderName;
  const fs::path old = share / kOldDataFolderName;
  if (!PlaysOnTheOldFolder(fresh, old)) return {};
  const std::string notCopied = "Data folder: the player's files of " + Quoted(old) +
                                " were not copied to " + Quoted(fresh) + " (";
  const std::string onTheOld = "); the game plays on " + Quoted(old) + " as before";
  // Held while copying, so that no game changes the files meanwhile and two games never
  // copy at once. A folder that cannot be locked (read-only) is copied all the same.
  std::string error;
  DataFolderLock::Refusal refusal = DataFolderLock::Refusal::Unusable;
  std::optional<DataFolderLock> lock = DataFolderLock::Acquire(old, error, &refusal);
  if (!lock && refusal == DataFolderLock::Refusal::InUse)
    return notCopied + "another kolo is running on it" + onTheOld;
  // Another game may have copied them since the first look.
  if (!PlaysOnTheOldFolder(fresh, old)) return {};
  if (lock) RemoveLeftoverCopies(fresh);
  std::string pattern = (share / (CopyPrefix(fresh) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return notCopied + file_steps::ErrnoText("cannot make a folder beside it", errno) + onTheOld;
  }
  // mkdtemp makes it for the user alone, as the store makes the files in it.
  const fs::path copy = pattern;
  std::error_code ignored;
  const std::optional<int> copied = CopyPlayersFiles(old, copy, error);
  if (!copied) {
    fs::remove_all(copy, ignored);
    return notCopied + error + onTheOld;
  }
  if (::rename(copy.c_str(), fresh.c_str()) != 0) {
    const int reason = errno;
    fs::remove_all(copy, ignored);
    // A folder of the new name that appeared meanwhile is played on.
    if (fs::exists(fresh, ignored)) return {};
    return notCopied + file_steps::ErrnoText("cannot rename the copy into place", reason) +
           onTheOld;
  }
  std::string line = "Data folder: copied the player's " + std::to_string(*copied) +
                     (*copied == 1 ? " file" : " files") + " of " + Quoted(old) + " to " +
                     Quoted(fresh) + ", where the game keeps them from now on; " + Quoted(old) +
                     " is left as it was";
  if (const std::string synced = file_steps::SyncFolder(share); !synced.empty())
    line += " (" + synced + ")";
  return line;
}

}  // namespace kolo
